#pragma once
// The application's style, with the frame of a group box drawn from a picture
// read as PNG by name.

#include <QPixmap>
#include <QProxyStyle>

namespace kelvane {

// Fusion draws a group box's frame from a picture among its resources,
// asked for by file name alone: Qt then loads every image-format plugin it
// has (GIF, ICO, JPEG and their libraries, a quarter of a megabyte) to let
// each look at the file. This style draws the same picture in the same place,
// read as the PNG it is. Every other element, and the frame under any other
// base style, is the base style's own.
class GroupBoxFrameStyle final : public QProxyStyle {
public:
    GroupBoxFrameStyle() = default; // the platform's default style beneath
    explicit GroupBoxFrameStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    mutable QPixmap m_frame; // read at the first frame drawn
};

} // namespace kelvane

#pragma once
// The few kinds of control the windows are built from, with the properties the
// handlers read and write: captions, background colours, geometry in twips.

#include "window/windowdescription.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <optional>

namespace kelvane {

QColor toQColor(VbColor color, const QPalette& palette);
inline int twipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}
inline int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// A label whose background colour is read before it is written, so a tick
// that finds every colour as it should be repaints nothing.
class Label : public QLabel {
public:
    explicit Label(QWidget* parent);

    VbColor backColor() const { return m_backColor; }
    void setBackColor(VbColor color);
    // Both at once, in one change of palette; without `back` the label
    // stays transparent.
    void setColors(VbColor fore, std::optional<VbColor> back);
    // Writes the caption only when it differs.
    void setCaption(const QString& caption);
    QString caption() const { return text(); }

    int leftTwips() const { return pixelsToTwips(x()); }
    int topTwips() const { return pixelsToTwips(y()); }
    void moveTwips(int left, int top);

    // For a fixed caption: an "&" in it underlines the character after it,
    // as a menu shows its access key, and is neither shown nor read out.
    // (A label with rich text could underline it too, but would bring in
    // the whole rich-text engine: 0.7 MB of a running window.)
    void showAccessKey();

    // For a one-line caption in a label too low for its font's line (the
    // mnemonic tip): the caption is placed by the height of its glyphs' ink
    // instead of the font's line, centred, with a clear row above the
    // bottom border, and drawn smaller where even the ink would not fit.
    // Every caption the label shows is drawn at the size and on the
    // baseline that fit the ink of `captions`, all of them, so that neither
    // changes from one to the next.
    void placeCaptionByInk(const QString& captions);
    // For a one-line caption drawn where the label draws it: where the box
    // would cut its ink, it is moved up or down just enough (the same for
    // every caption of `captions`), drawn smaller where it is taller than
    // the box and narrowed where it is wider. Where nothing would be cut it
    // is drawn as the label draws it. With its access key shown, the
    // underline is part of the ink, and an "&" in `captions` is not.
    void keepCaptionWhole(const QString& captions);
    // A caption that wraps, kept whole, is drawn smaller where its lines
    // would not all fit in the box.
    // The font the caption is drawn with, and how much it is narrowed
    // (1: not at all).
    virtual QFont captionFont() const;
    virtual qreal captionNarrowing() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VbColor m_backColor = 0;
    bool m_accessKey = false;
    // Of placeCaptionByInk and keepCaptionWhole: the captions, and what fits
    // them for the font and height they were fitted at.
    struct InkFit {
        QString captions;
        bool centred = false;
        QString text{}; // the caption fitted with them, if not among them
        QFont font{};
        int height = -1;
        QFont fitted{};
        int baseline = 0;
    };
    // Of keepCaptionWhole: where the caption starts, and how much it is
    // narrowed.
    struct Across {
        int left = 0;
        qreal narrowing = 1.0;
    };
    Across across() const;
    void paintWhole(QPainter& painter);
    const InkFit& inkFit() const;
    std::optional<InkFit> mutable m_inkFit;
    // Of a caption that wraps: the size at which all its lines fit, for the
    // caption, font and room it was fitted at.
    struct WrapFit {
        QString text;
        QFont font{};
        QSize room;
        QFont fitted{};
    };
    const QFont& wrappedFont() const;
    WrapFit mutable m_wrapFit;
};

// A graphical push button whose background colour shows (the finger bar):
// the colour fills the face inside the raised edge of a push button, drawn
// alike by every style.
class ColorButton : public QPushButton {
public:
    explicit ColorButton(QWidget* parent);
    VbColor backColor() const { return m_backColor; }
    void setBackColor(VbColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VbColor m_backColor = 0;
};

// A filled rectangle (the menu bar highlight).
class Shape : public QWidget {
public:
    explicit Shape(QWidget* parent);
    VbColor fillColor() const { return m_fillColor; }
    void setFillColor(VbColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VbColor m_fillColor = 0;
};

// Applies a control's geometry (twips), font, colours and alignment.
void applyDescription(QWidget* widget, const ControlDescription& row);

} // namespace kelvane

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <vector>

class QPainter;

namespace kelvane {

// A picture kept as its distinct rows, each as its spans of one colour, and,
// for every run of equal rows, which of them it repeats. The window
// background has 600 rows of which 38 differ, 435 spans in all: 5 KB kept
// this way, against 120 KB as its distinct rows, 480 KB as a palette image
// and 1.9 MB as a pixmap. It is drawn as one filled rectangle per span and
// run of rows, every pixel the picture's own colour.
//
// The build keeps the window background in this form (`toBytes`), so the
// program draws it without decoding a PNG (10 million instructions of the
// first frame).
class RepeatedRowsPicture {
public:
    RepeatedRowsPicture() = default;
    explicit RepeatedRowsPicture(const QImage& picture);

    QByteArray toBytes() const;
    // A null picture unless `bytes` hold one whole and consistent.
    static RepeatedRowsPicture fromBytes(QByteArrayView bytes);

    bool isNull() const { return m_size.isEmpty(); }
    QSize pixelSize() const { return m_size; }
    // Draws the part of the picture inside `area`, unscaled, with its
    // top-left corner at the painter's origin.
    void draw(QPainter& painter, const QRect& area) const;

private:
    struct Run {
        int top;
        int height;
        int row; // in m_rowStarts
    };
    struct Span {
        int left;
        int width;
        QRgb colour;
    };
    std::vector<Span> m_spans;            // the distinct rows', one row after another
    std::vector<std::size_t> m_rowStarts; // where each distinct row's spans begin, then the end
    std::vector<Run> m_runs;
    QSize m_size;
};

} // namespace kelvane

#pragma once

#include <QImage>
#include <QRect>
#include <vector>

class QPainter;

namespace kelvane {

// A picture kept as its distinct rows and, for every run of equal rows,
// which of them it repeats. The window background has 600 rows of which 38
// differ: 120 KB kept this way, against 480 KB as a palette image and
// 1.9 MB as a pixmap, and drawn with one stretched row per run.
class RepeatedRowsPicture {
public:
    RepeatedRowsPicture() = default;
    explicit RepeatedRowsPicture(const QImage& picture);

    bool isNull() const { return m_size.isEmpty(); }
    QSize size() const { return m_size; }
    // Draws the part of the picture inside `area`, unscaled, with its
    // top-left corner at the painter's origin.
    void draw(QPainter& painter, const QRect& area) const;

private:
    struct Run {
        int top;
        int height;
        int row; // in m_rows
    };
    QImage m_rows;
    std::vector<Run> m_runs;
    QSize m_size;
};

} // namespace kelvane

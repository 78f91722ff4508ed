#include "window/repeatedrows.h"

#include <QPainter>
#include <cstring>

namespace kelvane {

RepeatedRowsPicture::RepeatedRowsPicture(const QImage& picture)
{
    if (picture.isNull()) {
        return;
    }
    // Rows are compared as they come (a palette picture: a byte a pixel)
    // and only the distinct ones are converted for drawing.
    const QImage& image = picture;
    const auto rowBytes = static_cast<std::size_t>(image.bytesPerLine());
    const auto sameRow = [&](int a, int b) {
        return std::memcmp(image.constScanLine(a), image.constScanLine(b), rowBytes) == 0;
    };
    std::vector<int> distinct; // rows of `image`, in the order first seen
    for (int y = 0; y < image.height(); ++y) {
        // Most rows repeat the one above: that run is looked at first.
        int found = -1;
        if (!m_runs.empty() && sameRow(y, distinct[static_cast<std::size_t>(m_runs.back().row)])) {
            found = m_runs.back().row;
        }
        for (std::size_t i = 0; i < distinct.size() && found < 0; ++i) {
            if (sameRow(y, distinct[i])) {
                found = static_cast<int>(i);
            }
        }
        if (found < 0) {
            found = static_cast<int>(distinct.size());
            distinct.push_back(y);
        }
        if (!m_runs.empty() && m_runs.back().row == found) {
            ++m_runs.back().height;
        } else {
            m_runs.push_back({y, 1, found});
        }
    }
    QImage rows(image.width(), static_cast<int>(distinct.size()), image.format());
    rows.setColorTable(image.colorTable());
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        std::memcpy(rows.scanLine(static_cast<int>(i)), image.constScanLine(distinct[i]),
                    rowBytes);
    }
    m_rows = rows.convertToFormat(QImage::Format_RGB32);
    m_size = image.size();
}

void RepeatedRowsPicture::draw(QPainter& painter, const QRect& area) const
{
    const QRect inside = area & QRect(QPoint(0, 0), m_size);
    if (inside.isEmpty()) {
        return;
    }
    for (const Run& run : m_runs) {
        const int top = std::max(run.top, inside.top());
        const int bottom = std::min(run.top + run.height, inside.bottom() + 1);
        if (top >= bottom) {
            continue;
        }
        // One row stretched over the run's height: every pixel a copy.
        painter.drawImage(QRect(inside.left(), top, inside.width(), bottom - top), m_rows,
                          QRect(inside.left(), run.row, inside.width(), 1));
    }
}

} // namespace kelvane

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
        std::memcpy(rows.scanLine(static_cast<int>(i)), image.constScanLine(distinct[i]), rowBytes);
    }
    const QImage colours = rows.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < colours.height(); ++y) {
        m_rowStarts.push_back(m_spans.size());
        const auto* pixel = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            if (x > 0 && pixel[x] == m_spans.back().colour) {
                ++m_spans.back().width;
            } else {
                m_spans.push_back({x, 1, pixel[x]});
            }
        }
    }
    m_rowStarts.push_back(m_spans.size());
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
        const auto row = static_cast<std::size_t>(run.row);
        for (std::size_t i = m_rowStarts[row]; i < m_rowStarts[row + 1]; ++i) {
            const Span& span = m_spans[i];
            const int left = std::max(span.left, inside.left());
            const int right = std::min(span.left + span.width, inside.right() + 1);
            if (left < right) {
                painter.fillRect(QRect(left, top, right - left, bottom - top),
                                 QColor::fromRgb(span.colour));
            }
        }
    }
}

} // namespace kelvane

/*
 * Stores a picture as runs of equal rows that point into a table of distinct rows, each distinct
 * row cut into spans of one colour. The constructor groups an image's rows into runs, keeps each
 * distinct row once and cuts it into spans after converting it to 32-bit colour. toBytes writes
 * the counts, then the runs, the row starts and the spans, as 32-bit words in QDataStream's
 * big-endian order. fromBytes reads that layout back and rejects any stream whose length, order or
 * coverage disagree. draw clips each run and span to the area and fills one rectangle for each
 * visible pair.
 */
#include "window/repeatedrows.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <cstring>

namespace kelvane {

namespace {

// "KRRP"
constexpr quint32 kMagicNumber =
    (quint32{'K'} << 24) | (quint32{'R'} << 16) | (quint32{'R'} << 8) | 'P';
// Width and height, then how many runs, distinct rows and spans.
constexpr qint64 kHeaderBytes = 6 * 4;
// The largest width or height fromBytes accepts; a larger side reads as a null picture.
constexpr quint32 kLargestSide = 32767;

} // namespace

RepeatedRowsPicture::RepeatedRowsPicture(const QImage& picture)
{
    // A null image leaves every member empty, so isNull() holds.
    if (picture.isNull()) {
        return;
    }
    // Rows are compared as they come (a palette picture: a byte a pixel)
    // and only the distinct ones are converted for drawing.
    const QImage& image = picture;
    // Rows are compared over the whole bytesPerLine, so two rows count as equal only when every
    // stored byte matches.
    const auto rowBytes = static_cast<std::size_t>(image.bytesPerLine());
    const auto sameRow = [&](int a, int b) {
        return std::memcmp(image.constScanLine(a), image.constScanLine(b), rowBytes) == 0;
    };
    // Holds source row numbers, and a run's `row` is an index into this vector, which later
    // becomes the same distinct row's index in m_rowStarts.
    std::vector<int> distinct; // rows of `image`, in the order first seen
    for (int y = 0; y < image.height(); ++y) {
        // Most rows repeat the one above: that run is looked at first.
        int found = -1;
        // Ten identical rows cost one comparison each after the first, with no scan of `distinct`.
        if (!m_runs.empty() && sameRow(y, distinct[static_cast<std::size_t>(m_runs.back().row)])) {
            found = m_runs.back().row;
        }
        // Otherwise every distinct row is scanned in order, and the loop stops at the first match.
        for (std::size_t i = 0; i < distinct.size() && found < 0; ++i) {
            if (sameRow(y, distinct[i])) {
                found = static_cast<int>(i);
            }
        }
        if (found < 0) {
            found = static_cast<int>(distinct.size());
            distinct.push_back(y);
        }
        // For rows A A B A this gives runs {0,2,0}, {2,1,1}, {3,1,0} and distinct rows {0,2}.
        if (!m_runs.empty() && m_runs.back().row == found) {
            ++m_runs.back().height;
        } else {
            m_runs.push_back({y, 1, found});
        }
    }
    // An image of the distinct rows alone, in the source format and with its colour table, so the
    // conversion below touches only those rows.
    QImage rows(image.width(), static_cast<int>(distinct.size()), image.format());
    rows.setColorTable(image.colorTable());
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        std::memcpy(rows.scanLine(static_cast<int>(i)), image.constScanLine(distinct[i]), rowBytes);
    }
    // Converting resolves palette indices to colours, and spans are merged by these QRgb values.
    const QImage colours = rows.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < colours.height(); ++y) {
        m_rowStarts.push_back(m_spans.size());
        const auto* pixel = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            // With x == 0 a new span always starts, so no span crosses from one row into the next.
            if (x > 0 && pixel[x] == m_spans.back().colour) {
                ++m_spans.back().width;
            } else {
                m_spans.push_back({x, 1, pixel[x]});
            }
        }
    }
    // The closing entry makes row i's spans the range [m_rowStarts[i], m_rowStarts[i+1]).
    m_rowStarts.push_back(m_spans.size());
    m_size = image.size();
}

QByteArray RepeatedRowsPicture::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The distinct-row count leaves out the closing entry. A null picture writes width 0, which
    // fromBytes rejects.
    out << kMagicNumber << quint32(m_size.width()) << quint32(m_size.height())
        << quint32(m_runs.size()) << quint32(m_rowStarts.empty() ? 0 : m_rowStarts.size() - 1)
        << quint32(m_spans.size());
    for (const Run& run : m_runs) {
        out << quint32(run.top) << quint32(run.height) << quint32(run.row);
    }
    for (const std::size_t start : m_rowStarts) {
        out << quint32(start);
    }
    for (const Span& span : m_spans) {
        out << quint32(span.left) << quint32(span.width) << quint32(span.colour);
    }
    return bytes;
}

RepeatedRowsPicture RepeatedRowsPicture::fromBytes(QByteArrayView bytes)
{
    // Wraps the bytes without copying them; they only need to outlive this call.
    const QByteArray copy = QByteArray::fromRawData(bytes.data(), bytes.size());
    QDataStream in(copy);
    quint32 magic = 0;
    quint32 width = 0;
    quint32 height = 0;
    quint32 runs = 0;
    quint32 rows = 0;
    quint32 spans = 0;
    in >> magic >> width >> height >> runs >> rows >> spans;
    // Every count is checked against the length before anything is kept.
    const qint64 expected =
        kHeaderBytes + 12 * qint64{runs} + 4 * (qint64{rows} + 1) + 12 * qint64{spans};
    // The length must match exactly: 2 runs, 1 distinct row and 3 spans need 24 + 24 + 8 + 36 = 92
    // bytes. The 64-bit sum cannot wrap, and a matching length means no later read runs short.
    if (in.status() != QDataStream::Ok || magic != kMagicNumber || width == 0 || height == 0 ||
        width > kLargestSide || height > kLargestSide || rows == 0 || bytes.size() != expected) {
        return {};
    }
    RepeatedRowsPicture picture;
    // The runs cover the rows from the top, one after another.
    quint32 nextTop = 0;
    for (quint32 i = 0; i < runs; ++i) {
        quint32 top = 0;
        quint32 runHeight = 0;
        quint32 row = 0;
        in >> top >> runHeight >> row;
        // Because top equals nextTop, which never passes height, `height - top` cannot wrap the
        // way `top + runHeight` could.
        if (top != nextTop || runHeight == 0 || runHeight > height - top || row >= rows) {
            return {};
        }
        nextTop = top + runHeight;
        picture.m_runs.push_back({int(top), int(runHeight), int(row)});
    }
    // The runs must end exactly at the bottom, so zero runs are rejected here.
    if (nextTop != height) {
        return {};
    }
    for (quint32 i = 0; i <= rows; ++i) {
        quint32 start = 0;
        in >> start;
        // Starts rise strictly from 0 and end at `spans`, so every distinct row has at least one
        // span.
        if ((i == 0 && start != 0) || (i > 0 && start <= picture.m_rowStarts.back()) ||
            start > spans || (i == rows && start != spans)) {
            return {};
        }
        picture.m_rowStarts.push_back(start);
    }
    // Each distinct row's spans cover it from the left, one after another.
    for (quint32 row = 0; row < rows; ++row) {
        quint32 nextLeft = 0;
        for (std::size_t i = picture.m_rowStarts[row]; i < picture.m_rowStarts[row + 1]; ++i) {
            quint32 left = 0;
            quint32 spanWidth = 0;
            quint32 colour = 0;
            in >> left >> spanWidth >> colour;
            // Spans are checked the same way as runs: contiguous, non-empty and inside the width.
            if (left != nextLeft || spanWidth == 0 || spanWidth > width - left) {
                return {};
            }
            nextLeft = left + spanWidth;
            picture.m_spans.push_back({int(left), int(spanWidth), QRgb(colour)});
        }
        if (nextLeft != width) {
            return {};
        }
    }
    // The size is set last, so every earlier return gives an empty picture that reads as null.
    picture.m_size = QSize(int(width), int(height));
    return picture;
}

void RepeatedRowsPicture::draw(QPainter& painter, const QRect& area) const
{
    // `area` is in picture coordinates and is clipped to the picture first.
    const QRect inside = area & QRect(QPoint(0, 0), m_size);
    if (inside.isEmpty()) {
        return;
    }
    for (const Run& run : m_runs) {
        const int top = std::max(run.top, inside.top());
        // QRect::bottom() is inclusive, so 1 is added: with inside rows 0..9 and a run of rows
        // 8..11, rows 8 and 9 are filled.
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
                // A run of 20 equal rows with 5 spans costs 5 fills in all.
                painter.fillRect(QRect(left, top, right - left, bottom - top),
                                 QColor::fromRgb(span.colour));
            }
        }
    }
}

} // namespace kelvane

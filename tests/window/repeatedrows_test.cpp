#include "window/repeatedrows.h"

#include <QPainter>
#include <QResource>
#include <QtEndian>

#include <gtest/gtest.h>

namespace kelvane::test {
namespace {

// The picture drawn through `area` onto black, as the window paints it.
QImage drawnThrough(const RepeatedRowsPicture& picture, const QSize& canvas, const QRect& area)
{
    QImage drawn(canvas, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    painter.setClipRect(area);
    picture.draw(painter, area);
    return drawn;
}

// The same from the whole picture, the way it was drawn before.
QImage expectedThrough(const QImage& whole, const QSize& canvas, const QRect& area)
{
    QImage drawn(canvas, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    painter.setClipRect(area);
    painter.drawImage(0, 0, whole);
    return drawn;
}

struct Area {
    const char* name;
    QRect rect;
};

class RepeatedRows : public ::testing::TestWithParam<Area> {};

TEST_P(RepeatedRows, DrawsEveryPixelOfTheWindowBackgroundAsTheWholePicture)
{
    const QImage whole(QStringLiteral(":/images/background.png"));
    ASSERT_FALSE(whole.isNull());
    const RepeatedRowsPicture picture(whole);
    EXPECT_EQ(picture.pixelSize(), whole.size());
    const QSize canvas(900, 700); // larger than the picture: a maximised window
    const QRect area = GetParam().rect;
    const QImage expected = expectedThrough(whole, canvas, area);
    EXPECT_EQ(drawnThrough(picture, canvas, area), expected);
    // As the build keeps it for the window, read back.
    const QResource built(QStringLiteral(":/images/background.rows"));
    const RepeatedRowsPicture kept = RepeatedRowsPicture::fromBytes(built.uncompressedData());
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept.pixelSize(), whole.size());
    EXPECT_EQ(drawnThrough(kept, canvas, area), expected);
}

INSTANTIATE_TEST_SUITE_P(Areas, RepeatedRows,
                         ::testing::Values(Area{"Whole", QRect(0, 0, 900, 700)},
                                           // A label's worth, and strips across many runs of rows.
                                           Area{"Label", QRect(437, 203, 61, 17)},
                                           Area{"Column", QRect(5, 0, 3, 700)},
                                           Area{"Row", QRect(0, 299, 900, 1)},
                                           Area{"RightOfThePicture", QRect(790, 100, 100, 50)},
                                           Area{"BelowThePicture", QRect(0, 600, 900, 100)}),
                         [](const auto& info) { return std::string(info.param.name); });

QImage stripesPicture()
{
    // Stripes that come back: rows 0-1 red, 2 blue, 3-4 red again, 5 green,
    // with one odd pixel in the last row.
    QImage stripes(4, 6, QImage::Format_RGB32);
    const QRgb rows[] = {qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255),
                         qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            stripes.setPixel(x, y, rows[y]);
        }
    }
    stripes.setPixel(3, 5, qRgb(1, 2, 3));
    return stripes;
}

TEST(RepeatedRowsPictureTest, DrawsAPictureWhoseRowsComeBackExactly)
{
    const QImage stripes = stripesPicture();
    const RepeatedRowsPicture picture(stripes);
    const QRect all(0, 0, 4, 6);
    EXPECT_EQ(drawnThrough(picture, QSize(4, 6), all), stripes);
    EXPECT_TRUE(RepeatedRowsPicture(QImage()).isNull());
    EXPECT_EQ(drawnThrough(RepeatedRowsPicture(QImage()), QSize(4, 6), all),
              expectedThrough(QImage(), QSize(4, 6), all));
}

TEST(RepeatedRowsPictureTest, ReadsBackWhatItWritesAndDrawsTheSame)
{
    const QImage stripes = stripesPicture();
    const QByteArray bytes = RepeatedRowsPicture(stripes).toBytes();
    ASSERT_EQ(bytes.size(), 136); // the layout DamagedRows relies on
    const RepeatedRowsPicture read = RepeatedRowsPicture::fromBytes(bytes);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(drawnThrough(read, QSize(4, 6), QRect(0, 0, 4, 6)), stripes);
    EXPECT_TRUE(RepeatedRowsPicture::fromBytes(RepeatedRowsPicture().toBytes()).isNull());
}

// Bytes that do not hold one whole picture read as none, so the window is
// drawn without a background rather than from beyond the rows. The stripes
// above as bytes: a header of six words (the kind, width 4, height 6, 4 runs,
// 3 distinct rows, 4 spans), the runs from byte 24 (top, height, row), the
// rows' first spans from byte 72, the spans from byte 88 (left, width, colour).
struct Damage {
    const char* name;
    void (*apply)(QByteArray& bytes);
};

void setWord(QByteArray& bytes, int at, quint32 value)
{
    qToBigEndian(value, bytes.data() + at);
}

class DamagedRows : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedRows, ReadAsNoPicture)
{
    QByteArray bytes = RepeatedRowsPicture(stripesPicture()).toBytes();
    GetParam().apply(bytes);
    EXPECT_TRUE(RepeatedRowsPicture::fromBytes(bytes).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRows,
    ::testing::Values(Damage{"Empty", [](QByteArray& b) { b.clear(); }},
                      Damage{"CutShort", [](QByteArray& b) { b.chop(1); }},
                      Damage{"OneByteMore", [](QByteArray& b) { b.append('\0'); }},
                      Damage{"AnotherKind", [](QByteArray& b) { setWord(b, 0, 0); }},
                      Damage{"NoWidth", [](QByteArray& b) { setWord(b, 4, 0); }},
                      // Counts far beyond the bytes: refused before anything is kept.
                      Damage{"HugeSpanCount", [](QByteArray& b) { setWord(b, 20, 0xFFFFFFFFU); }},
                      Damage{"RunOfARowThatIsNot", [](QByteArray& b) { setWord(b, 24 + 8, 3); }},
                      Damage{"GapBetweenRuns", [](QByteArray& b) { setWord(b, 36, 3); }},
                      Damage{"RunPastTheBottom", [](QByteArray& b) { setWord(b, 60 + 4, 2); }},
                      Damage{"RowsOutOfOrder", [](QByteArray& b) { setWord(b, 76, 0); }},
                      Damage{"SpanPastTheRightEdge", [](QByteArray& b) { setWord(b, 88 + 4, 5); }},
                      Damage{"SpanLeavingAGap", [](QByteArray& b) { setWord(b, 88 + 36, 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvane::test

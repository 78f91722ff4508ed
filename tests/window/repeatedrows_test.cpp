#include "window/repeatedrows.h"

#include <QPainter>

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
    EXPECT_EQ(picture.size(), whole.size());
    const QSize canvas(900, 700); // larger than the picture: a maximised window
    const QRect area = GetParam().rect;
    EXPECT_EQ(drawnThrough(picture, canvas, area), expectedThrough(whole, canvas, area));
}

INSTANTIATE_TEST_SUITE_P(
    Areas, RepeatedRows,
    ::testing::Values(Area{"Whole", QRect(0, 0, 900, 700)},
                      // A label's worth, and strips across many runs of rows.
                      Area{"Label", QRect(437, 203, 61, 17)},
                      Area{"Column", QRect(5, 0, 3, 700)}, Area{"Row", QRect(0, 299, 900, 1)},
                      Area{"RightOfThePicture", QRect(790, 100, 100, 50)},
                      Area{"BelowThePicture", QRect(0, 600, 900, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RepeatedRowsPictureTest, DrawsAPictureWhoseRowsComeBackExactly)
{
    // Stripes that come back: rows 0-1 red, 2 blue, 3-4 red again, 5 green.
    QImage stripes(4, 6, QImage::Format_RGB32);
    const QRgb rows[] = {qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255),
                         qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            stripes.setPixel(x, y, rows[y]);
        }
    }
    stripes.setPixel(3, 5, qRgb(1, 2, 3)); // one odd pixel in the last row
    const RepeatedRowsPicture picture(stripes);
    const QRect all(0, 0, 4, 6);
    EXPECT_EQ(drawnThrough(picture, QSize(4, 6), all), stripes);
    EXPECT_TRUE(RepeatedRowsPicture(QImage()).isNull());
    EXPECT_EQ(drawnThrough(RepeatedRowsPicture(QImage()), QSize(4, 6), all),
              expectedThrough(QImage(), QSize(4, 6), all));
}

} // namespace
} // namespace kelvane::test

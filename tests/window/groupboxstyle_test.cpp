/*
 * Draws one QGroupBox at a time into an image and checks that GroupBoxFrameStyle wrapped around
 * Fusion gives exactly the pixels Fusion gives alone. The parameterised boxes cover a Chinese
 * title in a bold Song face, a plain title, no title, a checkable box and a 9 by 9 box. A second
 * test wraps the Windows style instead and expects its drawing unchanged too. Each comparison
 * builds a separate base style instance for the reference, so the wrapped style and the reference
 * never share an object.
 */
#include "window/faces.h"
#include "window/groupboxstyle.h"
#include "window/widgets.h"

#include <QGroupBox>
#include <QStyleFactory>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

namespace kelvane::test {
namespace {

struct Box {
    const char* name;
    const char16_t* title;
    QFont font;
    QSize size;
    bool checkable;
    // Lets gtest print a failing case by its name rather than as raw bytes.
    friend void PrintTo(const Box& box, std::ostream* out) { *out << box.name; }
};

QImage drawn(const Box& box, QStyle* style)
{
    // The widget is grabbed without being shown; style, font, checkability and size are all set
    // first, so two calls with the same box differ only in style.
    QGroupBox widget(QString::fromUtf16(box.title));
    widget.setStyle(style);
    widget.setFont(box.font);
    widget.setCheckable(box.checkable);
    widget.resize(box.size);
    return widget.grab().toImage();
}

class GroupBoxFrame : public ::testing::TestWithParam<Box> {};

TEST_P(GroupBoxFrame, IsDrawnToThePixelAsFusionDrawsIt)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    GroupBoxFrameStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage expected = drawn(GetParam(), fusion.get());
    const QImage actual = drawn(GetParam(), &ours);
    // Two null images would compare equal, so a failed grab must stop the test rather than pass
    // it.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(actual, expected);
}

QFont defaultFont()
{
    return {};
}

INSTANTIATE_TEST_SUITE_P(Boxes, GroupBoxFrame,
                         ::testing::Values(
                             // The statistics panel's box.
                             Box{"StatisticsPanel", u"测试项目", songFont(14.25, true),
                                 QSize(177, 361), false},
                             Box{"SmallTitle", u"Options", defaultFont(), QSize(120, 80), false},
                             Box{"Untitled", u"", defaultFont(), QSize(120, 80), false},
                             Box{"Checkable", u"Options", defaultFont(), QSize(120, 80), true},
                             Box{"TooSmallForItsCorners", u"A", defaultFont(), QSize(9, 9), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GroupBoxFrameStyleTest, LeavesTheFrameToAnotherBaseStyle)
{
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(windows, nullptr);
    GroupBoxFrameStyle ours(QStyleFactory::create(QStringLiteral("Windows")));
    const Box box{"Windows", u"测试项目", defaultFont(), QSize(120, 80), false};
    EXPECT_EQ(drawn(box, &ours), drawn(box, windows.get()));
}

} // namespace
} // namespace kelvane::test

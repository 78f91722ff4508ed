// The window description's tables, checked without building a window: a
// slip in a row (a control outside its frame, a name given twice, a radio
// list with no tick or two, a colour that is no colour) fails here.
#include "window/version.h"
#include "window/windowdescription.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct Box {
    int width;
    int height;
};

// A colour is &H00BBGGRR, or one of the system colours the window knows.
bool isValidColour(VbColor color)
{
    return (color & 0xFF000000u) == 0 || color == kSystemWindowText || color == kSystemWindow ||
           color == kSystemButtonFace;
}

TEST(WindowDescription, EveryControlLiesInsideItsContainer)
{
    std::map<std::string_view, Box> containers{{"", {kClientWidth, kClientHeight}}};
    for (const ControlDescription& row : mainWindowControls()) {
        SCOPED_TRACE(std::string(row.name) + "(" + std::to_string(row.index) + ")");
        const auto container = containers.find(row.container);
        ASSERT_NE(container, containers.end()) << "container described after it or missing";
        EXPECT_GT(row.width, 0);
        EXPECT_GT(row.height, 0);
        // The keyboard frame starts 60 twips above the practice area so that
        // its top edge is hidden, and reaches 10 twips below it for the same
        // reason at the bottom; nothing else may stick out.
        const int slack = row.name == "Frame2" ? 60 : 0;
        EXPECT_GE(row.left, 0);
        EXPECT_GE(row.top, -slack);
        EXPECT_LE(row.left + row.width, container->second.width);
        EXPECT_LE(row.top + row.height, container->second.height + slack);
        if (row.kind == ControlKind::Frame || row.kind == ControlKind::PictureBox) {
            containers[row.name] = {row.width, row.height};
        }
    }
}

TEST(WindowDescription, NoNameAndIndexTwice)
{
    std::set<std::pair<std::string_view, int>> controls;
    for (const ControlDescription& row : mainWindowControls()) {
        EXPECT_TRUE(controls.insert({row.name, row.index}).second)
            << row.name << "(" << row.index << ") described twice";
    }
    std::set<std::pair<std::string_view, int>> menus;
    for (const MenuItemDescription& row : mainWindowMenus()) {
        EXPECT_TRUE(menus.insert({row.name, row.index}).second)
            << "menu " << row.name << "(" << row.index << ") described twice";
        EXPECT_FALSE(controls.contains({row.name, row.index})) << row.name << " is a control too";
    }
    // Every menu's parent is a menu described before it.
    std::set<std::string_view> seen;
    for (const MenuItemDescription& row : mainWindowMenus()) {
        EXPECT_TRUE(row.parent.empty() || seen.contains(row.parent))
            << row.name << " under unknown " << row.parent;
        seen.insert(row.name);
    }
}

TEST(WindowDescription, EveryRadioListHasExactlyOneDesignTimeTick)
{
    const std::map<std::string_view, int> expectedTick{
        {"fengge1", 0}, {"shengyin1", 1}, {"jibie", 2}, {"zongshu", 4}, {"banci1", 1}};
    std::map<std::string_view, std::vector<int>> ticks;
    std::map<std::string_view, int> items;
    for (const MenuItemDescription& row : mainWindowMenus()) {
        if (!expectedTick.contains(row.name)) {
            continue;
        }
        ++items[row.name];
        if (row.checked) {
            EXPECT_NE(row.caption, "-") << "a ticked separator in " << row.name;
            ticks[row.name].push_back(row.index);
        }
    }
    for (const auto& [name, index] : expectedTick) {
        SCOPED_TRACE(std::string(name));
        EXPECT_GT(items[name], 1);
        EXPECT_EQ(ticks[name], std::vector<int>{index});
    }
}

TEST(WindowDescription, EveryColourIsAValidValue)
{
    for (const ControlDescription& row : mainWindowControls()) {
        SCOPED_TRACE(std::string(row.name) + "(" + std::to_string(row.index) + ")");
        EXPECT_TRUE(isValidColour(row.foreColor)) << std::hex << row.foreColor;
        EXPECT_TRUE(isValidColour(row.backColor)) << std::hex << row.backColor;
    }
}

// The caption's version: the major version, a point, then minor and
// revision each with at least one digit, without padding.
TEST(Version, CaptionFormat)
{
    struct Case {
        Version version;
        const char* text;
    };
    const Case cases[] = {
        {{8, 0, 0}, "8.00"},   {{5, 0, 2}, "5.02"},   {{8, 1, 12}, "8.112"},
        {{10, 0, 0}, "10.00"}, {{1, 23, 4}, "1.234"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(versionText(c.version), c.text);
    }
    EXPECT_EQ(windowCaption({5, 0, 2}), "Kelvane 5.02");
    EXPECT_EQ(windowCaption(), "Kelvane 8.00");
}

} // namespace
} // namespace kelvane

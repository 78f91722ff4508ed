#pragma once
// The main window as data: every control with its container, geometry in
// twips, caption, font and colours, and the menu tree with its design-time
// check marks. The window is assembled from these tables and nothing else.

#include "window/displaystyles.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelvane {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kClientWidth = 11880;
inline constexpr int kClientHeight = 7755;

// Colours are &H00BBGGRR values; the high bit marks a system colour.
using VbColor = std::uint32_t;
inline constexpr VbColor kSystemWindowText = 0x80000008;
inline constexpr VbColor kSystemWindow = 0x80000005;
inline constexpr VbColor kSystemButtonFace = 0x8000000F;

enum class ControlKind { Label, Frame, PictureBox, Shape, Button };
enum class Align { Left, Right, Center };

struct FontDescription {
    double points = 0; // 0: the window's default font
    bool bold = false;
    bool song = true; // the Song face "宋体", else the system default face
};

struct ControlDescription {
    std::string_view name;
    int index; // -1 for a control that is not part of an array
    ControlKind kind;
    std::string_view container; // "" for the window's client area
    int left;
    int top;
    int width;
    int height;
    std::string_view caption;
    FontDescription font{};
    VbColor foreColor;
    VbColor backColor;
    Align align = Align::Left;
    bool opaque = true;
    bool border = false;
    bool visible = true;
};

struct MenuItemDescription {
    std::string_view name;
    int index;                // -1 outside an array
    std::string_view parent;  // "" for a top-level menu
    std::string_view caption; // "-" for a separator
    bool checked = false;
    bool enabled = true;
};

// The lengths of the menu lists; the menu table holds exactly these items.
// The style list is as long as the style table (kStyleItems).
inline constexpr int kKeySoundItems = 9; // shengyin1
inline constexpr int kLevelItems = 20;   // jibie
inline constexpr int kTotalItems = 18;   // zongshu, the custom total last
inline constexpr int kEditionItems = 2;  // banci1

// The menus' ticks as the window is designed. They are also the defaults:
// what a missing or damaged settings line falls back to and what
// 恢复菜单默认设置 restores.
inline constexpr int kDesignedStyle = 0;    // 显示键盘-字母和数字
inline constexpr int kDesignedKeySound = 1; // 语音报键
inline constexpr int kDesignedLevel = 2;    // 3
inline constexpr int kDesignedTotal = 4;    // 50
inline constexpr bool kDesignedFingerHints = true;
inline constexpr bool kDesignedErrorSound = true;
inline constexpr bool kDesignedMusic = false;
inline constexpr bool kDesignedEdition86 = false; // edition 98
inline constexpr bool kDesignedCodeHints = false;   // 编码提示

std::span<const ControlDescription> mainWindowControls();
std::span<const MenuItemDescription> mainWindowMenus();

// Product name with a blank between successive characters: "K e l v a n e".
std::string_view spacedProductName();

} // namespace kelvane

/*
 * Holds the main window's layout and menu as tables built at compile time, which the rest of the
 * window reads through three functions at the end. Each control row gives the kind, the container,
 * the position and size in twips, the caption, font, colours, alignment and visibility;
 * applyDescription in widgets.cpp turns one such row into widget settings. Three helpers build the
 * repeated rows: statistic captions, right-aligned values and the finger keys. The menu table is
 * joined from a fixed head, one generated row per display style and a fixed tail, and then the
 * designed ticks are marked in. Static assertions tie each radio list's row count to the header's
 * constants, so a row added or removed without changing them stops the build.
 */
#include "window/windowdescription.h"

#include <array>

namespace kelvane {
namespace {

// Colours as VbColor: toQColor reads the lowest byte as red, the next as green and the third as
// blue. So kRed, 0x000000FF, is red 255; kBlue, 0x00FF0000, is blue 255; kWhite sets all three to
// 255.
constexpr VbColor kWhite = 0x00FFFFFF;
constexpr VbColor kBlack = 0x00000000;
// Red 0xFF, green 0 and blue 0xFF. This is the colour of the value labels, of the falling
// character and of the hint lines.
constexpr VbColor kMagenta = 0x00FF00FF;
// Green only, at 0xC0 (192). It is used by the panel heading Label2(13).
constexpr VbColor kGreen = 0x0000C000;
// Red, green and blue each at 0xE0 (224). It is the background of the practice area and of every
// label inside it, so those labels blend into their container.
constexpr VbColor kLightGrey = 0x00E0E0E0;
constexpr VbColor kRed = 0x000000FF;
constexpr VbColor kBlue = 0x00FF0000;
// Red 0xD7 (215), green 0xDC (220) and blue 0xF8 (248). It is the background behind the spaced
// title Label1.
constexpr VbColor kPanelBlue = 0x00F8DCD7;
// Red 0x80, green 0x80 and blue 0. It is the face colour that the finger keys and both Shift
// buttons start with.
constexpr VbColor kOlive = 0x00008080;
// Red 0xB5 (181), green 0xBE (190) and blue 0xD6 (214). It fills Shape1, the menu bar highlight,
// which starts hidden.
constexpr VbColor kPressed = 0x00D6BEB5;

// applyDescription sets a font only where points is above zero. A row whose points stays at its
// default keeps the font it inherits, and only bold changes with it.
constexpr FontDescription kCaptionFont{.points = 10.5, .bold = true};
// This font is shared by every value label from value() and by the panel heading Label2(13). A
// statistic and its heading therefore change size together.
constexpr FontDescription kValueFont{.points = 12, .bold = true};
// This font is shared by the four daojishi labels: indices 3 and 4 in Picture1, and 1 and 2 in
// Frame2. Both countdowns therefore draw alike.
constexpr FontDescription kCountdownFont{.points = 21.75, .bold = true};

// Builds a fixed statistic caption in Frame1, black on white in the 10.5-point bold caption font.
// The row gives no alignment, so the alignment field keeps its default. The white back colour is
// applied only if the row's opaque flag, also left at its default, holds; applyDescription passes
// nullopt otherwise. Captions such as "计   数:" keep their inner blanks, because Label draws plain
// text.
constexpr ControlDescription caption(std::string_view name, int index, int left, int top, int width,
                                     int height, std::string_view text)
{
    // Every row this helper makes names Frame1 as its container. Its left and top are given in
    // that container's terms, not the window's.
    return {.name = name,
            .index = index,
            .kind = ControlKind::Label,
            .container = "Frame1",
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .caption = text,
            .font = kCaptionFont,
            .foreColor = kBlack,
            .backColor = kWhite};
}

// Builds one statistic value: Label3 with the given index, magenta on white, in the value font.
// The indices do not follow table order: 0 is the level, 1 the total, 3 the count, 4 the hits, 5
// the accuracy, 6 the minutes, 2 the seconds and 7 the speed. Code addressing Label3(2) therefore
// reaches the seconds, even though that row comes after the minutes.
constexpr ControlDescription value(int index, int left, int top, int width, int height,
                                   std::string_view text)
{
    // Align::Right makes applyDescription use AlignTop | AlignRight. Numbers end at the label's
    // right edge beside their unit caption, and the two leading blanks of "  3" survive because
    // Label draws plain text.
    return {.name = "Label3",
            .index = index,
            .kind = ControlKind::Label,
            .container = "Frame1",
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .caption = text,
            .font = kValueFont,
            .foreColor = kMagenta,
            .backColor = kWhite,
            .align = Align::Right};
}

// Builds one of eight Command2 finger keys: 375 twips square, olive, with no caption, in a row at
// top 7080 on the window itself. The table steps left by 540 from 5100 to 6720, then jumps 1020 to
// 7740 and steps by 540 again to 9360. This gives two groups of four keys between the Shift
// buttons at 3900 and 9900: 3900 plus 1035 ends at 4935, before 5100, and 9360 plus 375 ends at
// 9735, before 9900.
constexpr ControlDescription finger(int index, int left)
{
    // An empty container puts the button directly on the window. No font is given, so
    // applyDescription leaves the button's own font as it is.
    return {.name = "Command2",
            .index = index,
            .kind = ControlKind::Button,
            .container = "",
            .left = left,
            .top = 7080,
            .width = 375,
            .height = 375,
            .caption = "",
            .foreColor = kBlack,
            .backColor = kOlive};
}

// Order matters: later controls lie above earlier ones of the same container.
constexpr std::array kControls{
    // Highlight of the menu bar, beneath the labels that sit on it.
    ControlDescription{.name = "Shape1",
                       .index = -1,
                       .kind = ControlKind::Shape,
                       .container = "",
                       .left = 130,
                       .top = 30,
                       .width = 855,
                       .height = 250,
                       .caption = "",
                       .foreColor = kBlack,
                       .backColor = kPressed,
                       .visible = false},
    ControlDescription{.name = "Lab_caidan",
                       .index = 0,
                       .kind = ControlKind::Label,
                       .container = "",
                       .left = 180,
                       .top = 60,
                       .width = 855,
                       .height = 195,
                       .caption = "文件(&F)",
                       .font = {.song = false},
                       .foreColor = kSystemWindowText,
                       .backColor = 0,
                       .opaque = false},
    ControlDescription{.name = "Lab_caidan",
                       .index = 1,
                       .kind = ControlKind::Label,
                       .container = "",
                       .left = 1020,
                       .top = 60,
                       .width = 855,
                       .height = 195,
                       .caption = "选项(&C)",
                       .font = {.song = false},
                       .foreColor = kSystemWindowText,
                       .backColor = 0,
                       .opaque = false},
    ControlDescription{.name = "Lab_caidan",
                       .index = 2,
                       .kind = ControlKind::Label,
                       .container = "",
                       .left = 1860,
                       .top = 60,
                       .width = 855,
                       .height = 195,
                       .caption = "帮助(&H)",
                       .font = {.song = false},
                       .foreColor = kSystemWindowText,
                       .backColor = 0,
                       .opaque = false},
    ControlDescription{.name = "Label1",
                       .index = 0,
                       .kind = ControlKind::Label,
                       .container = "",
                       .left = 900,
                       .top = 540,
                       .width = 10875,
                       .height = 435,
                       .caption = "K e l v a n e",
                       .font = {.points = 18, .bold = true},
                       .foreColor = kRed,
                       .backColor = kPanelBlue,
                       .align = Align::Center},

    // Statistics panel.
    ControlDescription{.name = "Frame1",
                       .index = -1,
                       .kind = ControlKind::Frame,
                       .container = "",
                       .left = 600,
                       .top = 1500,
                       .width = 2655,
                       .height = 5415,
                       .caption = "测试项目",
                       .font = {.points = 14.25, .bold = true},
                       .foreColor = kBlack,
                       .backColor = kSystemWindow},
    ControlDescription{.name = "Label2",
                       .index = 13,
                       .kind = ControlKind::Label,
                       .container = "Frame1",
                       .left = 780,
                       .top = 60,
                       .width = 1155,
                       .height = 255,
                       .caption = "测试项目",
                       .font = kValueFont,
                       .foreColor = kGreen,
                       .backColor = kWhite},
    caption("Label2", 0, 180, 660, 1155, 255, "练习级别:"),
    value(0, 1200, 660, 915, 255, "  3"),
    caption("Label2", 8, 2220, 660, 255, 315, "级"),
    caption("Label2", 1, 120, 1300, 1395, 315, "字符总数:"),
    value(1, 1140, 1260, 1035, 255, "50"),
    caption("Label2", 9, 2220, 1260, 255, 315, "个"),
    caption("Label2", 2, 180, 2000, 1275, 315, "计   数:"),
    value(3, 1140, 1980, 1035, 255, "0"),
    caption("Label2", 19, 2220, 1980, 255, 315, "个"),
    caption("Label2", 3, 180, 2700, 1395, 315, "击中个数:"),
    value(4, 1200, 2700, 975, 255, "0"),
    caption("Label2", 22, 2220, 2700, 255, 315, "个"),
    caption("Label2", 4, 180, 3400, 1395, 315, "正 确 率:"),
    value(5, 1200, 3420, 975, 255, "0"),
    caption("Label2", 15, 2280, 3420, 195, 315, "%"),
    caption("Label2", 6, 180, 4100, 1095, 315, "用   时:"),
    value(6, 1080, 4080, 495, 255, "00"),
    caption("Label2", 5, 1560, 4080, 255, 315, "分"),
    value(2, 1800, 4080, 255, 255, "00"),
    caption("Label2", 12, 2040, 4080, 255, 315, "秒"),
    ControlDescription{.name = "Label2",
                       .index = 14,
                       .kind = ControlKind::Label,
                       .container = "Frame1",
                       .left = 2340,
                       .top = 4020,
                       .width = 255,
                       .height = 315,
                       .caption = "0",
                       .font = {.points = 14.25, .bold = true},
                       .foreColor = 0x00C0C000,
                       .backColor = kWhite,
                       .border = true},
    caption("Label2", 7, 120, 4800, 1395, 315, "打字速度:"),
    value(7, 1140, 4800, 675, 255, "0"),
    caption("Label2", 16, 1860, 4800, 675, 315, "个/分"),

    // Practice area: the falling character and the falling-style countdown
    // lie beneath the keyboard panel.
    ControlDescription{.name = "Picture1",
                       .index = -1,
                       .kind = ControlKind::PictureBox,
                       .container = "",
                       .left = 3720,
                       .top = 1200,
                       .width = 7455,
                       .height = 5775,
                       .caption = "",
                       .font = {.points = 14.25, .bold = true},
                       .foreColor = kBlack,
                       .backColor = kLightGrey},
    ControlDescription{.name = "xialuozifu",
                       .index = -1,
                       .kind = ControlKind::Label,
                       .container = "Picture1",
                       .left = 0,
                       .top = 0,
                       .width = 3075,
                       .height = 1155,
                       .caption = "",
                       .font = {.points = 48, .bold = true},
                       .foreColor = kMagenta,
                       .backColor = kLightGrey},
    ControlDescription{.name = "daojishi",
                       .index = 3,
                       .kind = ControlKind::Label,
                       .container = "Picture1",
                       .left = 2340,
                       .top = 4860,
                       .width = 2895,
                       .height = 555,
                       .caption = "倒计时：  秒",
                       .font = kCountdownFont,
                       .foreColor = kBlue,
                       .backColor = kLightGrey,
                       .align = Align::Center,
                       .visible = false},
    ControlDescription{.name = "daojishi",
                       .index = 4,
                       .kind = ControlKind::Label,
                       .container = "Picture1",
                       .left = 4080,
                       .top = 4860,
                       .width = 555,
                       .height = 555,
                       .caption = "5",
                       .font = kCountdownFont,
                       .foreColor = kRed,
                       .backColor = kLightGrey,
                       .align = Align::Center,
                       .visible = false},
    ControlDescription{.name = "Frame2",
                       .index = -1,
                       .kind = ControlKind::Frame,
                       .container = "Picture1",
                       .left = 60,
                       .top = -60,
                       .width = 7275,
                       .height = 5785,
                       .caption = "",
                       .font = {.points = 10.5},
                       .foreColor = kBlack,
                       .backColor = kLightGrey},
    ControlDescription{
        .name = "Label7",
        .index = -1,
        .kind = ControlKind::Label,
        .container = "Frame2",
        .left = 420,
        .top = 840,
        .width = 6375,
        // Two lines of 12 points: 120 twips more than the 615 the lines'
        // spacing left too little for, so the second line's ink stays whole.
        .height = 735,
        .caption =
            "   眼睛不要看键盘,击闪烁的键,仔细体会!单击鼠标右键或按 Alt+A 键,可弹出快捷菜单!",
        .font = {.points = 12, .bold = true},
        .foreColor = kMagenta,
        .backColor = kLightGrey},
    // The radical of the radical drill, where the hint line is in the key
    // practice; shown in that drill only.
    ControlDescription{.name = "zigen",
                       .index = -1,
                       .kind = ControlKind::Label,
                       .container = "Frame2",
                       .left = 2880,
                       .top = 240,
                       .width = 1500,
                       .height = 1500,
                       .caption = "",
                       .font = {.points = 54, .bold = true},
                       .foreColor = kMagenta,
                       .backColor = kLightGrey,
                       .align = Align::Center,
                       .visible = false},
    // The character drill: the letters of the code typed, under the
    // character; beside it the code and its keys' rhymes after a miss, or,
    // as wide as the panel, the line that says why the drill cannot start.
    ControlDescription{.name = "bianma",
                       .index = -1,
                       .kind = ControlKind::Label,
                       .container = "Frame2",
                       .left = 2880,
                       .top = 1560,
                       .width = 1500,
                       .height = 450,
                       .caption = "",
                       .font = {.points = 14, .bold = true},
                       .foreColor = kBlue,
                       .backColor = kLightGrey,
                       .align = Align::Center,
                       .visible = false},
    ControlDescription{.name = "shuoming",
                       .index = -1,
                       .kind = ControlKind::Label,
                       .container = "Frame2",
                       .left = 120,
                       .top = 240,
                       .width = 2700,
                       .height = 1770,
                       .caption = "",
                       .font = {.points = 10},
                       .foreColor = kBlack,
                       .backColor = kLightGrey,
                       .visible = false},
    ControlDescription{.name = "daojishi",
                       .index = 1,
                       .kind = ControlKind::Label,
                       .container = "Frame2",
                       .left = 1920,
                       .top = 4800,
                       .width = 2895,
                       .height = 555,
                       .caption = "倒计时：  秒",
                       .font = kCountdownFont,
                       .foreColor = kBlue,
                       .backColor = kLightGrey,
                       .align = Align::Center,
                       .visible = false},
    ControlDescription{.name = "daojishi",
                       .index = 2,
                       .kind = ControlKind::Label,
                       .container = "Frame2",
                       .left = 3720,
                       .top = 4800,
                       .width = 495,
                       .height = 555,
                       .caption = "5",
                       .font = kCountdownFont,
                       .foreColor = kRed,
                       .backColor = kLightGrey,
                       .align = Align::Center,
                       .visible = false},
    ControlDescription{.name = "Label8",
                       .index = -1,
                       .kind = ControlKind::Label,
                       .container = "Frame2",
                       .left = 0,
                       .top = 0,
                       .width = 1200,
                       .height = 240,
                       .caption = "",
                       .font = {.points = 10.5, .bold = true},
                       .foreColor = kRed,
                       .backColor = 0x00FFFFC0,
                       .border = true,
                       .visible = false},

    // Finger bar below the practice area.
    finger(0, 5100),
    finger(1, 5640),
    finger(2, 6180),
    finger(3, 6720),
    finger(4, 7740),
    finger(5, 8280),
    finger(6, 8820),
    finger(7, 9360),
    ControlDescription{.name = "Command3",
                       .index = 0,
                       .kind = ControlKind::Button,
                       .container = "",
                       .left = 3900,
                       .top = 7080,
                       .width = 1035,
                       .height = 375,
                       .caption = "Shift",
                       .font = {.points = 12, .bold = true},
                       .foreColor = kBlack,
                       .backColor = kOlive},
    ControlDescription{.name = "Command3",
                       .index = 1,
                       .kind = ControlKind::Button,
                       .container = "",
                       .left = 9900,
                       .top = 7080,
                       .width = 1035,
                       .height = 375,
                       .caption = "Shift",
                       .font = {.points = 12, .bold = true},
                       .foreColor = kBlack,
                       .backColor = kOlive},
};

// The menu tree. Names of submenus and separators: fengge "style",
// jijianshengyin "keystroke sound", lianxijibie "practice level",
// zifuzongshu "character total", banci "edition", xian "line" (a separator).
// The items' names are glossed where Controls declares them.
// Up to and including the style submenu; its items come from the style table.
// clang-format off
constexpr auto kMenusBeforeStyles = std::to_array<MenuItemDescription>({
    {.name = "wenjian",        .index = -1, .parent = "",               .caption = "文件(&F)"},
    {.name = "jijiankaishi",   .index = -1, .parent = "wenjian",        .caption = "开始(&S)"},
    {.name = "jijiantingzhi",  .index = -1, .parent = "wenjian",        .caption = "停止(&C)"},
    {.name = "chengjijilu",    .index = -1, .parent = "wenjian",        .caption = "成绩记录(&R)…"},
    {.name = "xian1",          .index = -1, .parent = "wenjian",        .caption = "-"},
    {.name = "tuichu",         .index = -1, .parent = "wenjian",        .caption = "退出(&X)"},

    {.name = "xuanxiang",      .index = -1, .parent = "",               .caption = "选项"},
    {.name = "fengge",         .index = -1, .parent = "xuanxiang",      .caption = "桌面风格(&F)"},
});
// clang-format on

constexpr std::array<MenuItemDescription, kDisplayStyles.size()> styleItems()
{
    // Makes one "fengge1" row for each entry of kDisplayStyles, so the style submenu grows or
    // shrinks with that table and nothing here needs editing. The array starts value-initialised
    // and each slot is overwritten, which keeps the function usable in a constant expression.
    std::array<MenuItemDescription, kDisplayStyles.size()> rows{};
    // With, say, three display styles, this yields rows fengge1(0), fengge1(1) and fengge1(2),
    // with the captions of entries 0, 1 and 2.
    for (std::size_t i = 0; i < kDisplayStyles.size(); ++i) {
        // The parent "fengge" hangs each row under 桌面风格. The caption is a string_view into the
        // constexpr style table, so no text is copied.
        rows[i] = {.name = "fengge1",
                   .index = static_cast<int>(i),
                   .parent = "fengge",
                   .caption = kDisplayStyles[i].caption};
    }
    // Returned by value and folded at compile time into kMenus.
    return rows;
}

// clang-format off
constexpr auto kMenusAfterStyles = std::to_array<MenuItemDescription>({
    {.name = "jijianshengyin", .index = -1, .parent = "xuanxiang",      .caption = "击键声音(&V)"},
    {.name = "shengyin1",      .index = 0,  .parent = "jijianshengyin", .caption = "无(&N)"},
    {.name = "shengyin1",      .index = 1,  .parent = "jijianshengyin", .caption = "语音报键(&Y)"},
    {.name = "shengyin1",      .index = 2,  .parent = "jijianshengyin", .caption = "音效1(&O)"},
    {.name = "shengyin1",      .index = 3,  .parent = "jijianshengyin", .caption = "音效2(&T)"},
    {.name = "shengyin1",      .index = 4,  .parent = "jijianshengyin", .caption = "音效3(&S)"},
    {.name = "shengyin1",      .index = 5,  .parent = "jijianshengyin", .caption = "音效4(&F)"},
    {.name = "shengyin1",      .index = 6,  .parent = "jijianshengyin", .caption = "音效5(&W)"},
    {.name = "shengyin1",      .index = 7,  .parent = "jijianshengyin", .caption = "音效6(&L)"},
    {.name = "shengyin1",      .index = 8,  .parent = "jijianshengyin", .caption = "音效7(&Q)"},
    {.name = "lianxijibie",    .index = -1, .parent = "xuanxiang",      .caption = "练习级别(&J)"},
    {.name = "jibie",          .index = 0,  .parent = "lianxijibie",    .caption = "1"},
    {.name = "jibie",          .index = 1,  .parent = "lianxijibie",    .caption = "2"},
    {.name = "jibie",          .index = 2,  .parent = "lianxijibie",    .caption = "3"},
    {.name = "jibie",          .index = 3,  .parent = "lianxijibie",    .caption = "4"},
    {.name = "jibie",          .index = 4,  .parent = "lianxijibie",    .caption = "5"},
    {.name = "jibie",          .index = 5,  .parent = "lianxijibie",    .caption = "6"},
    {.name = "jibie",          .index = 6,  .parent = "lianxijibie",    .caption = "7"},
    {.name = "jibie",          .index = 7,  .parent = "lianxijibie",    .caption = "8"},
    {.name = "jibie",          .index = 8,  .parent = "lianxijibie",    .caption = "9"},
    {.name = "jibie",          .index = 9,  .parent = "lianxijibie",    .caption = "10"},
    {.name = "jibie",          .index = 10, .parent = "lianxijibie",    .caption = "11"},
    {.name = "jibie",          .index = 11, .parent = "lianxijibie",    .caption = "12"},
    {.name = "jibie",          .index = 12, .parent = "lianxijibie",    .caption = "13"},
    {.name = "jibie",          .index = 13, .parent = "lianxijibie",    .caption = "14"},
    {.name = "jibie",          .index = 14, .parent = "lianxijibie",    .caption = "15"},
    {.name = "jibie",          .index = 15, .parent = "lianxijibie",    .caption = "16"},
    {.name = "jibie",          .index = 16, .parent = "lianxijibie",    .caption = "17"},
    {.name = "jibie",          .index = 17, .parent = "lianxijibie",    .caption = "18"},
    {.name = "jibie",          .index = 18, .parent = "lianxijibie",    .caption = "19"},
    {.name = "jibie",          .index = 19, .parent = "lianxijibie",    .caption = "20"},
    {.name = "zifuzongshu",    .index = -1, .parent = "xuanxiang",      .caption = "字符总数(&M)"},
    {.name = "zongshu",        .index = 0,  .parent = "zifuzongshu",    .caption = "10"},
    {.name = "zongshu",        .index = 1,  .parent = "zifuzongshu",    .caption = "20"},
    {.name = "zongshu",        .index = 2,  .parent = "zifuzongshu",    .caption = "30"},
    {.name = "zongshu",        .index = 3,  .parent = "zifuzongshu",    .caption = "40"},
    {.name = "zongshu",        .index = 4,  .parent = "zifuzongshu",    .caption = "50"},
    {.name = "zongshu",        .index = 5,  .parent = "zifuzongshu",    .caption = "60"},
    {.name = "zongshu",        .index = 6,  .parent = "zifuzongshu",    .caption = "70"},
    {.name = "zongshu",        .index = 7,  .parent = "zifuzongshu",    .caption = "80"},
    {.name = "zongshu",        .index = 8,  .parent = "zifuzongshu",    .caption = "90"},
    {.name = "zongshu",        .index = 9,  .parent = "zifuzongshu",    .caption = "100"},
    {.name = "zongshu",        .index = 10, .parent = "zifuzongshu",    .caption = "200"},
    {.name = "zongshu",        .index = 11, .parent = "zifuzongshu",    .caption = "400"},
    {.name = "zongshu",        .index = 12, .parent = "zifuzongshu",    .caption = "600"},
    {.name = "zongshu",        .index = 13, .parent = "zifuzongshu",    .caption = "800"},
    {.name = "zongshu",        .index = 14, .parent = "zifuzongshu",    .caption = "1000"},
    {.name = "zongshu",        .index = 15, .parent = "zifuzongshu",    .caption = "1500"},
    {.name = "zongshu",        .index = 16, .parent = "zifuzongshu",    .caption = "2000"},
    {.name = "zongshu",        .index = 17, .parent = "zifuzongshu",    .caption = "自定义"},
    {.name = "xian6",          .index = -1, .parent = "xuanxiang",      .caption = "-"},
    {.name = "zhifa",          .index = -1, .parent = "xuanxiang",      .caption = "显示指法(&F)"},
    {.name = "cuowushengyin",  .index = -1, .parent = "xuanxiang",      .caption = "打开错误警示音效(&C)"},
    {.name = "beijingyinyue",  .index = -1, .parent = "xuanxiang",      .caption = "打开背景音乐(&B)"},
    {.name = "boruojian",      .index = -1, .parent = "xuanxiang",      .caption = "按薄弱键出题(&R)"},
    {.name = "bianmatishi",    .index = -1, .parent = "xuanxiang",      .caption = "编码提示(&T)"},
    {.name = "xian11",         .index = -1, .parent = "xuanxiang",      .caption = "-"},
    {.name = "bofangwubi",     .index = -1, .parent = "xuanxiang",      .caption = "播放五笔口诀(&W)"},
    {.name = "banci",          .index = -1, .parent = "xuanxiang",      .caption = "选择口诀版次(&X)"},
    {.name = "banci1",         .index = 0,  .parent = "banci",          .caption = "86版(&A)"},
    {.name = "banci1",         .index = 1,  .parent = "banci",          .caption = "98版(&B)"},
    {.name = "xian7",          .index = -1, .parent = "xuanxiang",      .caption = "-"},
    {.name = "huifu",          .index = -1, .parent = "xuanxiang",      .caption = "恢复菜单默认设置(&H)"},

    {.name = "bangzhu",        .index = -1, .parent = "",               .caption = "帮助"},
    {.name = "bangzhu1",       .index = 0,  .parent = "bangzhu",        .caption = "功能介绍(&N)"},
    {.name = "bangzhu1",       .index = 1,  .parent = "bangzhu",        .caption = "软件升级(&S)"},
    {.name = "bangzhu1",       .index = 3,  .parent = "bangzhu",        .caption = "-"},
    {.name = "bangzhu1",       .index = 5,  .parent = "bangzhu",        .caption = "禁止弹出新闻资讯(&X)"},
    {.name = "bangzhu1",       .index = 6,  .parent = "bangzhu",        .caption = "-"},
    {.name = "bangzhu1",       .index = 7,  .parent = "bangzhu",        .caption = "软件主页(&H)"},
    {.name = "bangzhu1",       .index = 8,  .parent = "bangzhu",        .caption = "新闻资讯(&W)"},
    {.name = "bangzhu1",       .index = 9,  .parent = "bangzhu",        .caption = "-"},
    {.name = "bangzhu1",       .index = 11, .parent = "bangzhu",        .caption = "关于...(&C)"},

    {.name = "qel_tuopan",     .index = -1, .parent = "",               .caption = "托盘"},
    {.name = "qel_tuopan1",    .index = 1,  .parent = "qel_tuopan",     .caption = "-"},
    {.name = "qel_tuopan1",    .index = 2,  .parent = "qel_tuopan",     .caption = "软件主页(&H)"},
    {.name = "qel_tuopan1",    .index = 3,  .parent = "qel_tuopan",     .caption = "新闻资讯(&W)"},
    {.name = "qel_tuopan1",    .index = 4,  .parent = "qel_tuopan",     .caption = "-"},
    {.name = "qel_tuopan1",    .index = 5,  .parent = "qel_tuopan",     .caption = "什么都不做(&T)"},
    {.name = "qel_tuopan1",    .index = 6,  .parent = "qel_tuopan",     .caption = "退出(&F)"},
});
// clang-format on

template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<MenuItemDescription, A + B + C>
joined(const std::array<MenuItemDescription, A>& a, const std::array<MenuItemDescription, B>& b,
       const std::array<MenuItemDescription, C>& c)
{
    // Copies the three tables end to end. The count n runs from 0 to A+B+C−1 and always stays
    // inside the array. Order is kept, so in kMenus the style rows sit directly after the "fengge"
    // row they hang under and before "jijianshengyin".
    std::array<MenuItemDescription, A + B + C> rows{};
    // The next free slot. It is shared by all three loops, so each source continues where the
    // previous one ended.
    std::size_t n = 0;
    for (const auto& row : a) {
        rows[n++] = row;
    }
    for (const auto& row : b) {
        rows[n++] = row;
    }
    for (const auto& row : c) {
        rows[n++] = row;
    }
    return rows;
}

// This is the table without ticks. itemCount counts names here, and withDesignedTicks derives the
// ticked copy from it.
constexpr std::array kMenus = joined(kMenusBeforeStyles, styleItems(), kMenusAfterStyles);

// The designed ticks, written once in the header, marked in the table.
template <std::size_t N>
constexpr std::array<MenuItemDescription, N>
withDesignedTicks(std::array<MenuItemDescription, N> rows)
{
    // One designed check mark. For a radio list such as "jibie", index names the one row to tick
    // and checked is true. For a single item such as "zhifa", index is −1 and checked carries the
    // designed flag itself, which may be false.
    struct Tick {
        std::string_view name;
        int index;
        bool checked;
    };
    // The edition is chosen by a flag rather than an index. With kDesignedEdition86 true,
    // banci1(0), 86版, is ticked; with it false, banci1(1), 98版, is ticked.
    const Tick ticks[] = {
        {"fengge1", kDesignedStyle, true},     {"shengyin1", kDesignedKeySound, true},
        {"jibie", kDesignedLevel, true},       {"zongshu", kDesignedTotal, true},
        {"zhifa", -1, kDesignedFingerHints},   {"cuowushengyin", -1, kDesignedErrorSound},
        {"beijingyinyue", -1, kDesignedMusic}, {"banci1", kDesignedEdition86 ? 0 : 1, true},
    };
    // Tries every row against all eight ticks at compile time. A row that matches no tick keeps
    // the checked value it was built with. A designed index outside its list's range matches no
    // row, so that list then starts with nothing ticked.
    for (MenuItemDescription& row : rows) {
        for (const Tick& tick : ticks) {
            // Both the name and the index must match. A level tick of 2, for example, marks only
            // jibie(2), the row captioned "3", and leaves the other nineteen alone; string_view
            // compares text, not addresses.
            if (row.name == tick.name && row.index == tick.index) {
                row.checked = tick.checked;
            }
        }
    }
    // The parameter was taken by value, so the ticked rows are a new array and kMenus stays
    // unticked.
    return rows;
}

// This ticked table is the only one handed out, through mainWindowMenus.
constexpr std::array kMenusTicked = withDesignedTicks(kMenus);

// Counts the rows of kMenus that carry the name `list`, whatever their parent or index. It is used
// only by the static assertions below.
constexpr int itemCount(std::string_view list)
{
    int count = 0;
    for (const MenuItemDescription& row : kMenus) {
        count += row.name == list ? 1 : 0;
    }
    return count;
}
// This holds by construction, since styleItems makes exactly kDisplayStyles.size() rows named
// "fengge1". Its value is in checking that kStyleItems agrees with that size.
static_assert(itemCount("fengge1") == kStyleItems);
// The table holds nine shengyin1 rows, indices 0 to 8, so kKeySoundItems must be 9 for the build
// to succeed.
static_assert(itemCount("shengyin1") == kKeySoundItems);
// Twenty jibie rows, levels "1" to "20", at indices 0 to 19.
static_assert(itemCount("jibie") == kLevelItems);
// Eighteen zongshu rows: seventeen totals from "10" to "2000", then 自定义 at index 17.
static_assert(itemCount("zongshu") == kTotalItems);
// Two banci1 rows, 86版 and 98版. These are the two indices the edition tick chooses between.
static_assert(itemCount("banci1") == kEditionItems);

} // namespace

// A read-only view of kControls, which has static storage, so the span stays valid for the whole
// run. Rows come in table order, the order the stacking rule above depends on.
std::span<const ControlDescription> mainWindowControls()
{
    return kControls;
}
// The menu rows with the designed ticks already marked. Callers read the initial check state from
// each row's checked field.
std::span<const MenuItemDescription> mainWindowMenus()
{
    return kMenusTicked;
}
// The letters of kProductName, each separated by one blank. The same text is written out again as
// Label1's caption in kControls, so a change to the name must be made in both places. The literal
// has static storage, so the returned view never dangles.
std::string_view spacedProductName()
{
    return "K e l v a n e";
}

} // namespace kelvane

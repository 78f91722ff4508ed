#include "window/windowdescription.h"

#include <array>

namespace kelvane {
namespace {

constexpr VbColor kWhite = 0x00FFFFFF;
constexpr VbColor kBlack = 0x00000000;
constexpr VbColor kMagenta = 0x00FF00FF;
constexpr VbColor kGreen = 0x0000C000;
constexpr VbColor kLightGrey = 0x00E0E0E0;
constexpr VbColor kRed = 0x000000FF;
constexpr VbColor kBlue = 0x00FF0000;
constexpr VbColor kPanelBlue = 0x00F8DCD7;
constexpr VbColor kOlive = 0x00008080;
constexpr VbColor kPressed = 0x00D6BEB5;

constexpr FontDescription kCaptionFont{10.5, true};
constexpr FontDescription kValueFont{12, true};
constexpr FontDescription kCountdownFont{21.75, true};

constexpr ControlDescription caption(std::string_view name, int index, int left, int top, int width,
                                     int height, std::string_view text)
{
    return {name,   index, ControlKind::Label, "Frame1", left,  top, width,
            height, text,  kCaptionFont,       kBlack,   kWhite};
}

constexpr ControlDescription value(int index, int left, int top, int width, int height,
                                   std::string_view text)
{
    return {"Label3", index, ControlKind::Label, "Frame1", left,   top,         width,
            height,   text,  kValueFont,         kMagenta, kWhite, Align::Right};
}

constexpr ControlDescription finger(int index, int left)
{
    return {"Command2", index, ControlKind::Button, "", left, 7080, 375, 375, "", {},
            kBlack,     kOlive};
}

// Order matters: later controls lie above earlier ones of the same container.
constexpr std::array kControls{
    // Highlight of the menu bar, beneath the labels that sit on it.
    ControlDescription{"Shape1",
                       -1,
                       ControlKind::Shape,
                       "",
                       130,
                       30,
                       855,
                       250,
                       "",
                       {},
                       kBlack,
                       kPressed,
                       Align::Left,
                       true,
                       false,
                       false},
    ControlDescription{"Lab_caidan",
                       0,
                       ControlKind::Label,
                       "",
                       180,
                       60,
                       855,
                       195,
                       "文件(&F)",
                       {0, false, false},
                       kSystemWindowText,
                       0,
                       Align::Left,
                       false},
    ControlDescription{"Lab_caidan",
                       1,
                       ControlKind::Label,
                       "",
                       1020,
                       60,
                       855,
                       195,
                       "选项(&C)",
                       {0, false, false},
                       kSystemWindowText,
                       0,
                       Align::Left,
                       false},
    ControlDescription{"Lab_caidan",
                       2,
                       ControlKind::Label,
                       "",
                       1860,
                       60,
                       855,
                       195,
                       "帮助(&H)",
                       {0, false, false},
                       kSystemWindowText,
                       0,
                       Align::Left,
                       false},
    ControlDescription{"Label1",
                       0,
                       ControlKind::Label,
                       "",
                       900,
                       540,
                       10875,
                       435,
                       "K e l v a n e",
                       {18, true},
                       kRed,
                       kPanelBlue,
                       Align::Center},

    // Statistics panel.
    ControlDescription{"Frame1",
                       -1,
                       ControlKind::Frame,
                       "",
                       600,
                       1500,
                       2655,
                       5415,
                       "测试项目",
                       {14.25, true},
                       kBlack,
                       kSystemWindow},
    ControlDescription{"Label2", 13, ControlKind::Label, "Frame1", 780, 60, 1155, 255, "测试项目",
                       kValueFont, kGreen, kWhite},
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
    ControlDescription{"Label2",
                       14,
                       ControlKind::Label,
                       "Frame1",
                       2340,
                       4020,
                       255,
                       315,
                       "0",
                       {14.25, true},
                       0x00C0C000,
                       kWhite,
                       Align::Left,
                       true,
                       true},
    caption("Label2", 7, 120, 4800, 1395, 315, "打字速度:"),
    value(7, 1140, 4800, 675, 255, "0"),
    caption("Label2", 16, 1860, 4800, 675, 315, "个/分"),

    // Practice area: the falling character and the falling-style countdown
    // lie beneath the keyboard panel.
    ControlDescription{"Picture1",
                       -1,
                       ControlKind::PictureBox,
                       "",
                       3720,
                       1200,
                       7455,
                       5775,
                       "",
                       {14.25, true},
                       kBlack,
                       kLightGrey},
    ControlDescription{"xialuozifu",
                       -1,
                       ControlKind::Label,
                       "Picture1",
                       0,
                       0,
                       3075,
                       1155,
                       "",
                       {48, true},
                       kMagenta,
                       kLightGrey},
    ControlDescription{"daojishi", 3, ControlKind::Label, "Picture1", 2340, 4860, 2895, 555,
                       "倒计时：  秒", kCountdownFont, kBlue, kLightGrey, Align::Center, true,
                       false, false},
    ControlDescription{"daojishi", 4, ControlKind::Label, "Picture1", 4080, 4860, 555, 555, "5",
                       kCountdownFont, kRed, kLightGrey, Align::Center, true, false, false},
    ControlDescription{"Frame2",
                       -1,
                       ControlKind::Frame,
                       "Picture1",
                       60,
                       -60,
                       7275,
                       5785,
                       "",
                       {10.5, false},
                       kBlack,
                       kLightGrey},
    ControlDescription{
        "Label7",
        -1,
        ControlKind::Label,
        "Frame2",
        420,
        840,
        6375,
        615,
        "   眼睛不要看键盘,击闪烁的键,仔细体会!单击鼠标右键或按 Alt+A 键,可弹出快捷菜单!",
        {12, true},
        kMagenta,
        kLightGrey},
    ControlDescription{"daojishi", 1, ControlKind::Label, "Frame2", 1920, 4800, 2895, 555,
                       "倒计时：  秒", kCountdownFont, kBlue, kLightGrey, Align::Center, true,
                       false, false},
    ControlDescription{"daojishi", 2, ControlKind::Label, "Frame2", 3720, 4800, 495, 555, "5",
                       kCountdownFont, kRed, kLightGrey, Align::Center, true, false, false},
    ControlDescription{"Label8",
                       -1,
                       ControlKind::Label,
                       "Frame2",
                       0,
                       0,
                       1200,
                       240,
                       "",
                       {10.5, true},
                       kRed,
                       0x00FFFFC0,
                       Align::Left,
                       true,
                       true,
                       false},

    // Finger bar below the practice area.
    finger(0, 5100),
    finger(1, 5640),
    finger(2, 6180),
    finger(3, 6720),
    finger(4, 7740),
    finger(5, 8280),
    finger(6, 8820),
    finger(7, 9360),
    ControlDescription{"Command3",
                       0,
                       ControlKind::Button,
                       "",
                       3900,
                       7080,
                       1035,
                       375,
                       "Shift",
                       {12, true},
                       kBlack,
                       kOlive},
    ControlDescription{"Command3",
                       1,
                       ControlKind::Button,
                       "",
                       9900,
                       7080,
                       1035,
                       375,
                       "Shift",
                       {12, true},
                       kBlack,
                       kOlive},
};

constexpr MenuItemDescription item(std::string_view name, int index, std::string_view parent,
                                   std::string_view caption)
{
    return {name, index, parent, caption};
}

// The menu tree. Names of submenus and separators: fengge "style",
// jijianshengyin "keystroke sound", lianxijibie "practice level",
// zifuzongshu "character total", banci "edition", xian "line" (a separator).
// The items' names are glossed where Controls declares them.
// Up to and including the style submenu; its items come from the style table.
constexpr std::array kMenusBeforeStyles{
    item("wenjian", -1, "", "文件(&F)"),
    item("jijiankaishi", -1, "wenjian", "开始(&S)"),
    item("jijiantingzhi", -1, "wenjian", "停止(&C)"),
    item("xian1", -1, "wenjian", "-"),
    item("tuichu", -1, "wenjian", "退出(&X)"),

    item("xuanxiang", -1, "", "选项"),
    item("fengge", -1, "xuanxiang", "桌面风格(&F)"),
};

constexpr std::array<MenuItemDescription, kDisplayStyles.size()> styleItems()
{
    std::array<MenuItemDescription, kDisplayStyles.size()> rows{};
    for (std::size_t i = 0; i < kDisplayStyles.size(); ++i) {
        rows[i] = item("fengge1", static_cast<int>(i), "fengge", kDisplayStyles[i].caption);
    }
    return rows;
}

constexpr std::array kMenusAfterStyles{
    item("jijianshengyin", -1, "xuanxiang", "击键声音(&V)"),
    item("shengyin1", 0, "jijianshengyin", "无(&N)"),
    item("shengyin1", 1, "jijianshengyin", "语音报键(&Y)"),
    item("shengyin1", 2, "jijianshengyin", "音效1(&O)"),
    item("shengyin1", 3, "jijianshengyin", "音效2(&T)"),
    item("shengyin1", 4, "jijianshengyin", "音效3(&S)"),
    item("shengyin1", 5, "jijianshengyin", "音效4(&F)"),
    item("shengyin1", 6, "jijianshengyin", "音效5(&W)"),
    item("shengyin1", 7, "jijianshengyin", "音效6(&L)"),
    item("shengyin1", 8, "jijianshengyin", "音效7(&Q)"),
    item("lianxijibie", -1, "xuanxiang", "练习级别(&J)"),
    item("jibie", 0, "lianxijibie", "1"),
    item("jibie", 1, "lianxijibie", "2"),
    item("jibie", 2, "lianxijibie", "3"),
    item("jibie", 3, "lianxijibie", "4"),
    item("jibie", 4, "lianxijibie", "5"),
    item("jibie", 5, "lianxijibie", "6"),
    item("jibie", 6, "lianxijibie", "7"),
    item("jibie", 7, "lianxijibie", "8"),
    item("jibie", 8, "lianxijibie", "9"),
    item("jibie", 9, "lianxijibie", "10"),
    item("jibie", 10, "lianxijibie", "11"),
    item("jibie", 11, "lianxijibie", "12"),
    item("jibie", 12, "lianxijibie", "13"),
    item("jibie", 13, "lianxijibie", "14"),
    item("jibie", 14, "lianxijibie", "15"),
    item("jibie", 15, "lianxijibie", "16"),
    item("jibie", 16, "lianxijibie", "17"),
    item("jibie", 17, "lianxijibie", "18"),
    item("jibie", 18, "lianxijibie", "19"),
    item("jibie", 19, "lianxijibie", "20"),
    item("zifuzongshu", -1, "xuanxiang", "字符总数(&M)"),
    item("zongshu", 0, "zifuzongshu", "10"),
    item("zongshu", 1, "zifuzongshu", "20"),
    item("zongshu", 2, "zifuzongshu", "30"),
    item("zongshu", 3, "zifuzongshu", "40"),
    item("zongshu", 4, "zifuzongshu", "50"),
    item("zongshu", 5, "zifuzongshu", "60"),
    item("zongshu", 6, "zifuzongshu", "70"),
    item("zongshu", 7, "zifuzongshu", "80"),
    item("zongshu", 8, "zifuzongshu", "90"),
    item("zongshu", 9, "zifuzongshu", "100"),
    item("zongshu", 10, "zifuzongshu", "200"),
    item("zongshu", 11, "zifuzongshu", "400"),
    item("zongshu", 12, "zifuzongshu", "600"),
    item("zongshu", 13, "zifuzongshu", "800"),
    item("zongshu", 14, "zifuzongshu", "1000"),
    item("zongshu", 15, "zifuzongshu", "1500"),
    item("zongshu", 16, "zifuzongshu", "2000"),
    item("zongshu", 17, "zifuzongshu", "自定义"),
    item("xian6", -1, "xuanxiang", "-"),
    item("zhifa", -1, "xuanxiang", "显示指法(&F)"),
    item("cuowushengyin", -1, "xuanxiang", "打开错误警示音效(&C)"),
    item("beijingyinyue", -1, "xuanxiang", "打开背景音乐(&B)"),
    item("xian11", -1, "xuanxiang", "-"),
    item("bofangwubi", -1, "xuanxiang", "播放五笔口诀(&W)"),
    item("banci", -1, "xuanxiang", "选择口诀版次(&X)"),
    item("banci1", 0, "banci", "86版(&A)"),
    item("banci1", 1, "banci", "98版(&B)"),
    item("xian7", -1, "xuanxiang", "-"),
    item("huifu", -1, "xuanxiang", "恢复菜单默认设置(&H)"),

    item("bangzhu", -1, "", "帮助"),
    item("bangzhu1", 0, "bangzhu", "功能介绍(&N)"),
    item("bangzhu1", 1, "bangzhu", "软件升级(&S)"),
    item("bangzhu1", 3, "bangzhu", "-"),
    item("bangzhu1", 5, "bangzhu", "禁止弹出新闻资讯(&X)"),
    item("bangzhu1", 6, "bangzhu", "-"),
    item("bangzhu1", 7, "bangzhu", "软件主页(&H)"),
    item("bangzhu1", 8, "bangzhu", "新闻资讯(&W)"),
    item("bangzhu1", 9, "bangzhu", "-"),
    item("bangzhu1", 11, "bangzhu", "关于...(&C)"),

    item("qel_tuopan", -1, "", "托盘"),
    item("qel_tuopan1", 1, "qel_tuopan", "-"),
    item("qel_tuopan1", 2, "qel_tuopan", "软件主页(&H)"),
    item("qel_tuopan1", 3, "qel_tuopan", "新闻资讯(&W)"),
    item("qel_tuopan1", 4, "qel_tuopan", "-"),
    item("qel_tuopan1", 5, "qel_tuopan", "什么都不做(&T)"),
    item("qel_tuopan1", 6, "qel_tuopan", "退出(&F)"),
};

template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<MenuItemDescription, A + B + C>
joined(const std::array<MenuItemDescription, A>& a, const std::array<MenuItemDescription, B>& b,
       const std::array<MenuItemDescription, C>& c)
{
    std::array<MenuItemDescription, A + B + C> rows{};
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

constexpr std::array kMenus = joined(kMenusBeforeStyles, styleItems(), kMenusAfterStyles);

// The designed ticks, written once in the header, marked in the table.
template <std::size_t N>
constexpr std::array<MenuItemDescription, N>
withDesignedTicks(std::array<MenuItemDescription, N> rows)
{
    struct Tick {
        std::string_view name;
        int index;
        bool checked;
    };
    const Tick ticks[] = {
        {"fengge1", kDesignedStyle, true},     {"shengyin1", kDesignedKeySound, true},
        {"jibie", kDesignedLevel, true},       {"zongshu", kDesignedTotal, true},
        {"zhifa", -1, kDesignedFingerHints},   {"cuowushengyin", -1, kDesignedErrorSound},
        {"beijingyinyue", -1, kDesignedMusic}, {"banci1", kDesignedEdition86 ? 0 : 1, true},
    };
    for (MenuItemDescription& row : rows) {
        for (const Tick& tick : ticks) {
            if (row.name == tick.name && row.index == tick.index) {
                row.checked = tick.checked;
            }
        }
    }
    return rows;
}

constexpr std::array kMenusTicked = withDesignedTicks(kMenus);

constexpr int itemCount(std::string_view list)
{
    int count = 0;
    for (const MenuItemDescription& row : kMenus) {
        count += row.name == list ? 1 : 0;
    }
    return count;
}
static_assert(itemCount("fengge1") == kStyleItems);
static_assert(itemCount("shengyin1") == kKeySoundItems);
static_assert(itemCount("jibie") == kLevelItems);
static_assert(itemCount("zongshu") == kTotalItems);
static_assert(itemCount("banci1") == kEditionItems);

} // namespace

std::span<const ControlDescription> mainWindowControls()
{
    return kControls;
}
std::span<const MenuItemDescription> mainWindowMenus()
{
    return kMenusTicked;
}
std::string_view spacedProductName()
{
    return "K e l v a n e";
}

} // namespace kelvane

#pragma once
// Every control, menu and timer of the main window, built from the window
// description. The main window hands each subsystem the few it touches; the
// check marks, captions and enabled states are the settings.

#include "platform/ticker.h"
#include "window/widgets.h"

#include <QAction>
#include <QMenu>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace kelvane {

// Indices that mean something, named where the arrays are declared.
// Label3(i), the statistics values:
inline constexpr int kLevelValue = 0;    // 练习级别: the level
inline constexpr int kTotalValue = 1;    // 字符总数: the character total
inline constexpr int kSecondsValue = 2;  // 用时: whole seconds of the run clock
inline constexpr int kCountValue = 3;    // 计数: attempts
inline constexpr int kHitsValue = 4;     // 击中个数: hits
inline constexpr int kAccuracyValue = 5; // 正确率: accuracy in percent
inline constexpr int kMinutesValue = 6;  // 用时: whole minutes of the run clock
inline constexpr int kSpeedValue = 7;    // 打字速度: characters per minute
// Label2(14): tenths of a second of the run clock.
inline constexpr int kTenthsLabel = 14;
// shengyin1(i), the keystroke-sound list: silence, the spoken name of each
// new target, then the effects 音效1..音效7.
inline constexpr int kKeySoundNone = 0;
inline constexpr int kKeySoundSpoken = 1;
// banci1(i), the mnemonic edition.
inline constexpr int kEdition86 = 0;
inline constexpr int kEdition98 = 1;
// bangzhu1(i), the Help items that handlers name.
inline constexpr int kHelpFeatures = 0;   // 功能介绍: the feature description
inline constexpr int kHelpUpgrade = 1;    // 软件升级: the home page
inline constexpr int kHelpNewsSwitch = 5; // 禁止弹出新闻资讯: a tick keeps news away
inline constexpr int kHelpHomePage = 7;   // 软件主页
inline constexpr int kHelpNews = 8;       // 新闻资讯: the news window now
inline constexpr int kHelpAbout = 11;     // 关于...
// qel_tuopan1(i), the tray menu's items.
inline constexpr int kTrayHomePage = 2;
inline constexpr int kTrayNews = 3;
inline constexpr int kTrayExit = 6;

struct Controls {
    explicit Controls(QWidget* form);

    QWidget* form;

    // Statistics panel, title and practice area.
    Label* Label1 = nullptr;         // the title, the only element, index 0
    std::array<Label*, 23> Label2{}; // captions of the panel; sparse: the indices of its table
    std::array<Label*, 8> Label3{};  // values of the panel: kLevelValue .. kSpeedValue
    QWidget* Frame1 = nullptr;       // the statistics panel
    QWidget* Picture1 = nullptr;     // the practice area
    QWidget* Frame2 = nullptr;       // the keyboard panel inside it
    Label* Label7 = nullptr;         // the hint line over the keyboard
    Label* Label8 = nullptr;         // the mnemonic tip over a letter key
    Label* xialuozifu = nullptr;     // "falling character": the falling target
    Label* zigen = nullptr;          // "radical": the radical drill's radical
    Label* bianma = nullptr;         // "code": the character drill's code typed
    Label* shuoming = nullptr;       // "note": its code and rhymes, or why not
    // "countdown": 1 and 3 the caption, 2 and 4 the digit, over the keyboard
    // panel and over the falling area; index 0 is unused.
    std::array<Label*, 5> daojishi{};

    // "menu" labels: the menu bar (0 File, 1 Options, 2 Help) and its highlight.
    std::array<Label*, 3> Lab_caidan{};
    Shape* Shape1 = nullptr;

    // Finger bar: eight fingers, then the two Shift keys.
    std::array<ColorButton*, 8> Command2{};
    std::array<ColorButton*, 2> Command3{};

    // Menus: the four top-level menus are never shown as a menu bar, only
    // as pop-ups.
    QMenu* wenjian = nullptr;         // "file"
    QMenu* xuanxiang = nullptr;       // "options"
    QMenu* bangzhu = nullptr;         // "help"
    QMenu* qel_tuopan = nullptr;      // "tray": the tray icon's menu, hidden
    QAction* jijiankaishi = nullptr;  // "typing start": Start
    QAction* jijiantingzhi = nullptr; // "typing stop": Stop
    QAction* chengjijilu = nullptr;   // "score record": the 成绩记录 window
    QAction* tuichu = nullptr;        // "exit"
    QAction* zhifa = nullptr;         // "fingering": show the finger hints
    QAction* cuowushengyin = nullptr; // "error sound"
    QAction* beijingyinyue = nullptr; // "background music"
    QAction* boruojian = nullptr;     // "weak keys": the weak-key practice on/off
    QAction* bianmatishi = nullptr;   // "code hint": 编码提示, the Wubi codes in the text drill
    QAction* bofangwubi = nullptr;    // "play Wubi": the mnemonic recital on/off
    QAction* huifu = nullptr;         // "restore": the menus' defaults
    std::array<QAction*, kStyleItems> fengge1{};      // "style": the display styles
    std::array<QAction*, kKeySoundItems> shengyin1{}; // "sound": the keystroke sound
    std::array<QAction*, kLevelItems> jibie{};        // "level": 1..20
    std::array<QAction*, kTotalItems> zongshu{};      // "total": per run; the last is custom
    std::array<QAction*, kEditionItems> banci1{};     // "edition": of the mnemonics, 86 or 98
    std::array<QAction*, 12> bangzhu1{};              // "help" items; sparse
    std::array<QAction*, 7> qel_tuopan1{};            // "tray" items, 1..6

    // Any control or menu item by its name and index (-1 outside arrays).
    QWidget* widget(const std::string& name, int index = -1) const;
    // Where a control's children go: inside a picture box's border.
    QWidget* container(const std::string& name) const;
    QAction* action(const std::string& name, int index = -1) const;
    QMenu* menu(const std::string& name) const;

    // Runs `handler` when the user chooses a menu item. A checkable
    // item's mark is left to the handler: the click itself changes nothing.
    void onChosen(QAction* action, std::function<void()> handler);

private:
    void buildControls();
    void buildMenus();

    std::map<std::pair<std::string, int>, QWidget*> m_widgets;
    std::map<std::string, QWidget*> m_clients;
    std::map<std::pair<std::string, int>, QAction*> m_actions;
    std::map<std::string, QMenu*> m_menus;
};

// Index of the first checked item of a menu array, or -1.
template <std::size_t N> int checkedIndex(const std::array<QAction*, N>& items)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (items[i] != nullptr && items[i]->isChecked()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Ticks item `index` and unticks every other; an index outside the array
// changes nothing, so the list keeps exactly one tick.
template <std::size_t N> void checkOnly(const std::array<QAction*, N>& items, int index)
{
    if (index < 0 || index >= static_cast<int>(N) || items[index] == nullptr ||
        items[index]->isSeparator()) {
        return;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (items[i] != nullptr && !items[i]->isSeparator()) {
            items[i]->setChecked(static_cast<int>(i) == index);
        }
    }
}

} // namespace kelvane

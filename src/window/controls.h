#pragma once
// Every control, menu and timer of the main window, built from the window
// description. The subsystems receive this and read and write the controls
// directly: the check marks, captions and enabled states are the settings.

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

struct Controls {
    explicit Controls(QWidget* form);

    QWidget* form;

    // Statistics panel, title and practice area.
    Label* Label1 = nullptr;         // the only element, index 0
    std::array<Label*, 23> Label2{}; // sparse: the indices of the panel table
    std::array<Label*, 8> Label3{};
    QWidget* Frame1 = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Frame2 = nullptr;
    Label* Label7 = nullptr;
    Label* Label8 = nullptr;
    Label* xialuozifu = nullptr;
    std::array<Label*, 5> daojishi{}; // 1..4

    // Menu bar and its highlight.
    std::array<Label*, 3> Lab_caidan{};
    Shape* Shape1 = nullptr;

    // Finger bar.
    std::array<ColorButton*, 8> Command2{};
    std::array<ColorButton*, 2> Command3{};

    // Menus: the four top-level menus are never shown as a menu bar, only
    // as pop-ups.
    QMenu* wenjian = nullptr;
    QMenu* xuanxiang = nullptr;
    QMenu* bangzhu = nullptr;
    QMenu* qel_tuopan = nullptr;
    QAction* jijiankaishi = nullptr;
    QAction* jijiantingzhi = nullptr;
    QAction* tuichu = nullptr;
    QAction* zhifa = nullptr;
    QAction* cuowushengyin = nullptr;
    QAction* beijingyinyue = nullptr;
    QAction* bofangwubi = nullptr;
    QAction* huifu = nullptr;
    std::array<QAction*, 12> fengge1{}; // 4 is the separator
    std::array<QAction*, 9> shengyin1{};
    std::array<QAction*, 20> jibie{};
    std::array<QAction*, 18> zongshu{};
    std::array<QAction*, 2> banci1{};
    std::array<QAction*, 12> bangzhu1{};   // sparse
    std::array<QAction*, 7> qel_tuopan1{}; // 1..6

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

#pragma once
// The label menu bar over the skin's grey strip, the highlight that follows
// the pointer over it, and the right-click shortcut menu.

#include "platform/services.h"
#include "window/controls.h"

namespace kelvane {

// The menu labels, their highlight and the menus they open.
struct MenuBarControls {
    QWidget* form = nullptr;            // the window: menus open at its labels
    std::array<Label*, 3> Lab_caidan{}; // "menu" labels: 0 File, 1 Options, 2 Help
    Shape* Shape1 = nullptr;            // the highlight
    QMenu* wenjian = nullptr;           // "file"
    QMenu* xuanxiang = nullptr;         // "options"
    QMenu* bangzhu = nullptr;           // "help"
};

class MenuBar {
public:
    static constexpr VbColor kHoverColor = 0x00EED2C1;
    static constexpr VbColor kPressedColor = 0x00D6BEB5;

    MenuBar(MenuBarControls controls, Dialogs& dialogs);

    // "menu" label `index` (0 File, 1 Options, 2 Help) under the pointer,
    // at `at` in the label's own pixels. A label takes the pointer only in
    // its box as the window is laid out: on the rows it reaches over for its
    // caption's ink the pointer is on the window background.
    void Lab_caidan_MouseMove(int index, QPoint at);
    void Lab_caidan_MouseUp(int index, int button, QPoint at);
    // Pointer over the title, the statistics panel or the keyboard panel.
    void hideHighlight();
    // Right-button release over the window and most of its controls.
    void shortcutMenu(int button);
    // The File menu at the pointer (also Alt+A).
    void popupFileMenu();

private:
    QRect highlightGeometry(int index) const;
    bool isInBox(int index, QPoint at) const;
    void placeHighlight(int index, VbColor color);

    MenuBarControls m_c;
    // The labels' boxes as the window is laid out, which place the
    // highlight and the menus and take the pointer; the labels themselves
    // reach over the highlight's rows, so that their captions' ink fits.
    std::array<QRect, 3> m_boxes{};
    Dialogs& m_dialogs;
};

} // namespace kelvane

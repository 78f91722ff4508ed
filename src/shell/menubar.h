#pragma once
// The label menu bar over the skin's grey strip, the highlight that follows
// the pointer over it, and the right-click shortcut menu.

#include "platform/services.h"
#include "window/controls.h"

namespace kelvane {

class MenuBar {
public:
    static constexpr VbColor kHoverColor = 0x00EED2C1;
    static constexpr VbColor kPressedColor = 0x00D6BEB5;

    MenuBar(Controls& controls, Dialogs& dialogs);

    // "menu" label `index` (0 File, 1 Options, 2 Help) under the pointer.
    void Lab_caidan_MouseMove(int index);
    void Lab_caidan_MouseUp(int index, int button);
    // Pointer over the title, the statistics panel or the keyboard panel.
    void hideHighlight();
    // Right-button release over the window and most of its controls.
    void shortcutMenu(int button);
    // The File menu at the pointer (also Alt+A).
    void popupFileMenu();

private:
    QRect highlightGeometry(int index) const;
    void placeHighlight(int index, VbColor color);

    Controls& m_c;
    Dialogs& m_dialogs;
};

} // namespace kelvane

#pragma once
// The level and character-total menus. The chosen values live only in the
// statistics labels Label3(0) and Label3(1), where MenuChoices reads them.

#include "platform/services.h"
#include "window/controls.h"

#include <array>
#include <functional>

namespace kelvane {

// The two menus and the labels that show their choice.
struct LevelControls {
    QWidget* form = nullptr;                     // the custom total's dialog sits on it
    std::array<QAction*, kLevelItems> jibie{};   // "level": 1..20
    std::array<QAction*, kTotalItems> zongshu{}; // "total": per run; the last is custom
    Label* level = nullptr;                      // Label3(kLevelValue)
    Label* total = nullptr;                      // Label3(kTotalValue)
};

class LevelMenus {
public:
    LevelMenus(LevelControls controls, Dialogs& dialogs, std::function<void()> save);

    void jibie_Click(int index);   // "level": the level caption
    void zongshu_Click(int index); // "total": the character total, the last item asks

private:
    LevelControls m_c;
    Dialogs& m_dialogs;
    std::function<void()> m_save;
    QString m_customTotalFlag; // "已经开始" ("already begun") after the first custom choice
};

} // namespace kelvane

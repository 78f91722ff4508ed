#pragma once
// The level and character-total menus. The chosen values live only in the
// statistics labels Label3(0) and Label3(1), where the engine reads them.

#include "platform/services.h"
#include "window/controls.h"

#include <functional>

namespace kelvane {

class LevelMenus {
public:
    LevelMenus(Controls& controls, Dialogs& dialogs, std::function<void()> save);

    void jibie_Click(int index);   // "level": the level caption
    void zongshu_Click(int index); // "total": the character total, the last item asks

private:
    Controls& m_c;
    Dialogs& m_dialogs;
    std::function<void()> m_save;
    QString m_customTotalFlag; // "已经开始" ("already begun") after the first custom choice
};

} // namespace kelvane

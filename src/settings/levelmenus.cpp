#include "settings/levelmenus.h"

namespace kelvane {

LevelMenus::LevelMenus(Controls& controls, Dialogs& dialogs, std::function<void()> save)
    : m_c(controls), m_dialogs(dialogs), m_save(std::move(save))
{
}

void LevelMenus::jibie_Click(int index)
{
    checkOnly(m_c.jibie, index);
    if (index >= 0 && index < static_cast<int>(m_c.jibie.size())) {
        m_c.Label3[0]->setCaption(m_c.jibie[index]->text());
    }
    if (m_save) {
        m_save();
    }
}

void LevelMenus::zongshu_Click(int index)
{
    checkOnly(m_c.zongshu, index);
    if (index >= 0 && index + 1 < static_cast<int>(m_c.zongshu.size())) {
        m_c.Label3[1]->setCaption(m_c.zongshu[index]->text());
    }
    if (m_save) {
        m_save();
    }
}

} // namespace kelvane

#include "settings/levelmenus.h"

#include "settings/customtotal.h"

namespace kelvane {

LevelMenus::LevelMenus(LevelControls controls, Dialogs& dialogs, std::function<void()> save)
    : m_c(controls), m_dialogs(dialogs), m_save(std::move(save))
{
}

void LevelMenus::jibie_Click(int index)
{
    checkOnly(m_c.jibie, index);
    if (index >= 0 && index < static_cast<int>(m_c.jibie.size()) && m_c.jibie[index] != nullptr) {
        m_c.level->setCaption(m_c.jibie[index]->text());
    }
    if (m_save) {
        m_save();
    }
}

void LevelMenus::zongshu_Click(int index)
{
    // The custom item is known by its place, the last of the list.
    const int custom = static_cast<int>(m_c.zongshu.size()) - 1;
    if (index == custom) {
        std::string typed;
        if (m_customTotalFlag.isEmpty()) {
            // The first custom choice after start (usually the remembered one
            // being re-applied) asks nothing.
            m_customTotalFlag = QStringLiteral("已经开始");
            typed = "99";
        } else {
            const std::optional<QString> answer =
                m_dialogs.textInput(m_c.form, QStringLiteral("Kelvane"),
                                    QStringLiteral("请输入字符总数(10-99999之间)"));
            if (!answer) {
                return; // Cancel: nothing changes, nothing is saved
            }
            typed = answer->toStdString();
        }
        const std::optional<std::string> entry = customTotalEntry(typed);
        if (!entry) {
            return; // OK on an empty field, as Cancel
        }
        m_c.total->setCaption(QString::fromStdString(*entry));
    } else if (index >= 0 && index < custom && m_c.zongshu[index] != nullptr) {
        m_c.total->setCaption(m_c.zongshu[index]->text());
    }
    checkOnly(m_c.zongshu, index);
    if (m_save) {
        m_save();
    }
}

} // namespace kelvane

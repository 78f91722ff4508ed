#include "settings/settingsmemory.h"

#include "platform/qtservices.h"

namespace kelvane {

SettingsMemory::SettingsMemory(Context context) : m_context(std::move(context)) {}

QString SettingsMemory::settingsPath() const
{
    return inFolder(m_context.programFolder, QStringLiteral("数据库/Kelvane"));
}

void SettingsMemory::jiyicaidan() {}

void SettingsMemory::shujukucaidan() {}

void SettingsMemory::huifu_Click() {}

void SettingsMemory::restoreAtStart() { shujukucaidan(); }

} // namespace kelvane

#include "shell/helpmenu.h"

namespace kelvane {

HelpMenu::HelpMenu(Context context) : m_context(std::move(context)) {}

void HelpMenu::bangzhu1_Click(int) {}

} // namespace kelvane

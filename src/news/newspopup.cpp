#include "news/newspopup.h"

namespace kelvane {

NewsPopup::NewsPopup(Context context)
    : m_context(std::move(context)),
      m_timerTan(1000, true, m_context.liveTimers, [this] { Timer_tan_Timer(); })
{
}

NewsPopup::~NewsPopup() = default;

void NewsPopup::readSwitch() {}
void NewsPopup::Timer_tan_Timer() {}
void NewsPopup::showNews() {}

} // namespace kelvane

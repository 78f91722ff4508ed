#include "engine/unavailabledrill.h"

#include "window/widgets.h"

namespace kelvane {

QString UnavailableDrill::refusal()
{
    return QStringLiteral(
        "找不到中文练习的程序文件（kelvane-drills），这一项无法练习。请重新安装 Kelvane。");
}

void UnavailableDrill::shown(bool shown)
{
    showNote(shown ? refusal() : QString());
}

bool UnavailableDrill::prepare()
{
    showNote(refusal());
    return false;
}

void UnavailableDrill::showNote(const QString& text)
{
    Label* note = m_x.controls.shuoming;
    if (note == nullptr) {
        return;
    }
    // Across the panel, as every drill's line that says why it cannot start.
    note->resize(twipsToPixels(7035), note->height());
    note->setCaption(text);
}

} // namespace kelvane

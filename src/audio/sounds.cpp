#include "audio/sounds.h"

namespace kelvane {

Sounds::Sounds(Context context) : m_context(std::move(context)) {}

void Sounds::shengyin1_Click(int index) { checkOnly(m_context.controls.shengyin1, index); }
void Sounds::cuowushengyin_Click() {}
void Sounds::beijingyinyue_Click() {}
void Sounds::bofangwubi_Click() {}
void Sounds::banci1_Click(int index) { checkOnly(m_context.controls.banci1, index); }
void Sounds::startBackgroundMusic() {}

bool Sounds::isRecitalOn() const
{
    return m_context.controls.bofangwubi->text() == QStringLiteral("停止五笔口诀(&W)");
}

} // namespace kelvane

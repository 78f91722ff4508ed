#pragma once
// 五笔字根练习: a radical of the edition's level shown in place of the hint
// line; its key is typed. The key stays dark until the radical is missed,
// then blinks with the key's rhyme shown over it; a missed radical comes
// back soon (docs/wubi.md).

#include "chinese/radicals.h"
#include "engine/drill.h"
#include "engine/radicaldraw.h"

namespace kelvane {

class RadicalDrill final : public Drill {
public:
    explicit RadicalDrill(const DrillContext& context) : m_x(context) {}

    static constexpr DrillKind kKind = DrillKind::Radicals;
    DrillKind kind() const override { return kKind; }
    DrillLabels labels() const override { return {.item = true}; }
    bool prepare() override;
    bool next(std::span<const double> weights) override;
    Verdict key(KeyCode keyCode, int modifiers) override;
    bool isTargetKeyShown() const override { return m_shown < 0 || m_missed; }
    Abandoned abandon() override;
    void clear() override;
    bool hasItems() const override { return true; }
    std::vector<std::string> items() const override;

private:
    // The tip shown for a missed radical goes when it is hit or the run ends.
    void hideRhyme();
    const Radical& radical() const;

    DrillContext m_x;
    RadicalDraw m_draw;
    // The radical shown (an index into radicals() of its edition; -1: none
    // stands), and whether it was missed.
    int m_shown = -1;
    Edition m_edition = Edition::E86;
    bool m_missed = false;
};

} // namespace kelvane

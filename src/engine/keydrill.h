#pragma once
// The key practice: a target drawn from the style's set, its key blinking on
// the keyboard or its character falling down the practice area, each press
// judged against it by the style's judging rule.

#include "engine/drill.h"

namespace kelvane {

class KeyDrill final : public Drill {
public:
    explicit KeyDrill(const DrillContext& context) : m_x(context) {}

    static constexpr DrillKind kKind = DrillKind::Keys;
    DrillKind kind() const override { return kKind; }
    DrillLabels labels() const override { return {}; }
    bool next(std::span<const double> weights) override;
    Verdict key(KeyCode keyCode, int modifiers) override;
    // One step of the falling character; at the bottom it falls out.
    Verdict tick() override;
    Handover takeOver() const override { return Handover::KeepTarget; }
    // The target kept from another drill starts falling from the top.
    void adopt() override;
    void clear() override;

private:
    // Sizes the falling label for the target and chooses where it falls.
    void place();

    DrillContext m_x;
};

} // namespace kelvane

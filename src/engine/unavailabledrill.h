#pragma once
// A drill whose code could not be opened (the Chinese drills' module is
// missing or broken): its style says so and refuses to start, and the rest
// of the program goes on.

#include "engine/drill.h"

namespace kelvane {

class UnavailableDrill final : public Drill {
public:
    UnavailableDrill(DrillKind kind, const DrillContext& context) : m_kind(kind), m_x(context) {}

    // What its style shows in place of the drill.
    static QString refusal();

    DrillKind kind() const override { return m_kind; }
    // In place of the hint line, whose key would blink for nothing.
    DrillLabels labels() const override { return {.item = true, .code = true, .fingers = false}; }
    void shown(bool shown) override;
    bool prepare() override;
    bool next(std::span<const double>) override { return false; }
    Verdict key(KeyCode, int) override { return Verdict::NotJudged; }
    bool isTargetKeyShown() const override { return false; }
    Handover takeOver() const override { return Handover::Stop; }
    bool hasKeyTarget() const override { return false; }

private:
    void showNote(const QString& text);

    DrillKind m_kind;
    DrillContext m_x;
};

} // namespace kelvane

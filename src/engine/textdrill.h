#pragma once
// 中文文章练习 as a drill: a passage typed through the learner's input method
// on the typing line (engine/textrun), judged from what it commits. No key
// is a target, nothing blinks or falls; the panel counts the characters
// typed and right, and the run ends when the passage is typed or the total
// reached.

#include "engine/drill.h"
#include "engine/textrun.h"

namespace kelvane {

class TextDrill final : public Drill {
public:
    explicit TextDrill(const DrillContext& context);

    static constexpr DrillKind kKind = DrillKind::Text;
    DrillKind kind() const override { return kKind; }
    DrillLabels labels() const override { return {.fingers = false}; }
    void shown(bool shown) override { m_run.styleShown(shown); }
    bool prepare() override;
    void begin() override { m_run.begin(); }
    bool next(std::span<const double>) override { return true; }
    Verdict key(KeyCode, int) override { return Verdict::NotJudged; }
    void commit(const QString& commit, const QString& preedit) override;
    void backspace() override { m_run.backspace(); }
    bool isTargetKeyShown() const override { return false; }
    std::optional<Counts> counts() const override;
    std::optional<bool> isDone(double total) const override;
    void showFigures(double elapsedSeconds) override { m_run.showFigures(elapsedSeconds); }
    Handover takeOver() const override { return Handover::Stop; }
    bool hasKeyTarget() const override { return false; }
    DrillFigures figures(double elapsedSeconds) const override;
    void clear() override { m_run.end(); }

    TextRun& run() { return m_run; }
    const TextJudge* judge() const { return m_run.judge(); }

private:
    DrillContext m_x;
    TextRun m_run;
};

} // namespace kelvane

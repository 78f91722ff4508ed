#include "engine/textdrill.h"

#include "chinese/utf8.h"
#include "window/windowdescription.h"

namespace kelvane {

TextDrill::TextDrill(const DrillContext& context)
    : m_x(context),
      m_run(context.controls.wenzhang, context.data.poems, context.random, context.data.keyPresses)
{
}

bool TextDrill::prepare()
{
    // The text drill starts only with a passage to type; else it says in
    // one line why.
    return m_run.prepare(static_cast<int>(m_x.choices.level()), kLevelItems);
}

void TextDrill::commit(const QString& commit, const QString& preedit)
{
    const TextJudge* judge = m_run.judge();
    if (judge == nullptr) {
        return;
    }
    const std::size_t before = judge->position();
    m_run.inputMethod(commit, preedit);
    // Each character committed is an answer: the passage's, and the one typed.
    for (std::size_t i = before; i < judge->position(); ++i) {
        const std::string expected = encodeUtf8(judge->passage()[i]);
        const std::string typed = encodeUtf8(judge->typed()[i]);
        m_x.report.answerJudged({.item = expected,
                                 .expected = expected,
                                 .typed = typed,
                                 .right = judge->state(i) == CharacterState::Right});
    }
}

std::optional<Drill::Counts> TextDrill::counts() const
{
    const TextJudge* judge = m_run.judge();
    if (judge == nullptr) {
        return Counts{};
    }
    // The characters typed and standing, and those right.
    const TextFigures figures = judge->figures(0);
    return Counts{.count = figures.count, .hits = figures.hits};
}

std::optional<bool> TextDrill::isDone(double total) const
{
    // The passage typed to its end, or as many characters as the total.
    const TextJudge* judge = m_run.judge();
    return judge != nullptr &&
           (judge->isFinished() || static_cast<double>(judge->position()) >= total);
}

DrillFigures TextDrill::figures(double elapsedSeconds) const
{
    const TextJudge* judge = m_run.judge();
    if (judge == nullptr) {
        return {};
    }
    return {.text = textRunFigures(*judge, elapsedSeconds)};
}

} // namespace kelvane

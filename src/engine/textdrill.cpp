#include "engine/textdrill.h"

#include "chinese/utf8.h"
#include "window/windowdescription.h"

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

// The passage's character that the committed character `index` stands for
// (right or wrong): the one reached when `index` characters had been
// committed before it.
char32_t passageCharacterOf(const TextJudge& judge, std::size_t index)
{
    std::size_t low = 0;
    std::size_t high = judge.position();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (judge.typedBefore(middle) < index) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    while (low < judge.position() && judge.state(low) == CharacterState::Skipped) {
        ++low;
    }
    return low < judge.passage().size() ? judge.passage()[low] : U'\0';
}

} // namespace

TextDrill::TextDrill(const DrillContext& context)
    : m_x(context),
      m_run(context.data.textPractice, context.data.poems, context.random, context.data.keyPresses)
{
}

bool TextDrill::prepare()
{
    // The text drill starts only with a passage to type; else it says in
    // one line why.
    return m_run.prepare(static_cast<int>(m_x.choices.level()), kLevelItems,
                         static_cast<std::size_t>(std::max(0.0, m_x.choices.total())));
}

void TextDrill::commit(const QString& commit, const QString& preedit)
{
    const TextJudge* judge = m_run.judge();
    if (judge == nullptr) {
        return;
    }
    const std::size_t before = judge->typed().size();
    // The run ends at the total: the characters of a commit past it are not taken.
    m_run.setLimit(static_cast<std::size_t>(std::ceil(std::max(0.0, m_x.choices.total()))));
    m_run.inputMethod(commit, preedit);
    // Each character committed is an answer: the one typed, against the
    // passage's where it stands for one (none for a character too many).
    for (std::size_t i = before; i < judge->typed().size(); ++i) {
        const TypedState state = judge->typedState(i);
        const std::string typed = encodeUtf8(judge->typed()[i]);
        const std::string expected =
            state == TypedState::Extra ? std::string() : encodeUtf8(passageCharacterOf(*judge, i));
        m_x.report.answerJudged({.item = expected,
                                 .expected = expected,
                                 .typed = typed,
                                 .right = state == TypedState::Right});
    }
}

std::optional<Drill::Counts> TextDrill::counts() const
{
    const TextJudge* judge = m_run.judge();
    if (judge == nullptr) {
        return Counts{};
    }
    // The characters of the passage passed, and those right; the
    // characters typed too many count against the accuracy as well.
    const TextFigures figures = judge->figures(0);
    return Counts{.count = figures.count, .hits = figures.hits, .extra = figures.extra};
}

std::optional<RunEnd> TextDrill::runEnd(const PracticeState&, double) const
{
    // The passage typed to its end, or as many characters as the total (the
    // judge's limit).
    const TextJudge* judge = m_run.judge();
    if (judge == nullptr || !judge->isFinished()) {
        return std::nullopt;
    }
    return judge->position() >= judge->passage().size() ? RunEnd::PassageEnd : RunEnd::Total;
}

DrillFigures TextDrill::figures(double elapsedSeconds) const
{
    const TextJudge* judge = m_run.judge();
    if (judge == nullptr) {
        return {};
    }
    return {.items = {}, .text = textRunFigures(*judge, elapsedSeconds, m_run.title())};
}

} // namespace kelvane

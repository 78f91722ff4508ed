/*
 * Builds run records from the observer calls of a practice run. Key presses and falls go straight
 * to a RunAccumulator, and each judged answer only counts as judged. The run's start and end are
 * stamped with the wall clock as ISO 8601 with an offset. At the end, the run's choices (from
 * Context::panel) and its figures go into the record, which is handed to `keep` if the accumulator
 * yields one.
 */
#include "historyclient/runrecorder.h"

#include "engine/stylesets.h"

#include <cstdlib>

namespace kelvane {
namespace {

// The menu caption without its accelerator: "显示键盘-26个字母(&B)" ->
// "显示键盘-26个字母".
std::string withoutAccelerator(std::string_view caption)
{
    // The last "(&" is taken, and the caption is cut only when it also ends with ')'; otherwise it
    // is kept whole.
    const std::size_t open = caption.rfind("(&");
    if (open != std::string_view::npos && caption.ends_with(')')) {
        caption = caption.substr(0, open);
    }
    return std::string(caption);
}

} // namespace

std::string isoWithOffset(const QDateTime& time)
{
    // offsetFromUtc is in seconds: -19800 gives minutes=330 and "-05:30". UTC gives "+00:00",
    // since 0 is not negative.
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    const QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                         (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                         QStringLiteral("%1:%2")
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text.toStdString();
}

RunPanel panelOf(const PracticeEngine& engine, bool weakKeys)
{
    RunPanel panel;
    panel.style = engine.displayStyle();
    // A style outside the table leaves the caption empty rather than indexing past kDisplayStyles.
    if (panel.style >= 0 && panel.style < kStyleCount) {
        panel.styleCaption =
            withoutAccelerator(kDisplayStyles[static_cast<std::size_t>(panel.style)].caption);
    }
    panel.level = engine.level();
    panel.total = engine.total();
    panel.weakKeys = weakKeys;
    return panel;
}

RunRecorder::RunRecorder(Context context) : m_context(std::move(context)) {}

std::string RunRecorder::wallTime() const
{
    return isoWithOffset(m_context.wallClock ? m_context.wallClock()
                                             : QDateTime::currentDateTime());
}

void RunRecorder::runBegan(double now)
{
    m_run.begin(now, wallTime());
}

void RunRecorder::targetDrawn(TargetCode targetCode, double now)
{
    m_run.targetDrawn(targetCode, now);
}

void RunRecorder::pressJudged(KeyCode keyCode, bool correct, double now)
{
    m_run.pressJudged(keyCode, correct, now);
}

void RunRecorder::fellOut(double now)
{
    m_run.fellOut(now);
}

void RunRecorder::itemShown(std::string_view, double) {}

void RunRecorder::answerJudged(const Answer&, double)
{
    m_run.answerJudged();
}

void RunRecorder::runEnded(RunEnd how, double now, const RunFigures& figures,
                           const DrillFigures& drill)
{
    // Without a panel function, a default panel is used. Either way the four figures come from the
    // run's own RunFigures, overwriting what panel() gave.
    RunPanel panel = m_context.panel ? m_context.panel() : RunPanel{};
    panel.count = figures.count;
    panel.hits = figures.hits;
    panel.accuracy = figures.accuracy;
    panel.speed = figures.speed;
    const std::optional<RunRecord> record =
        m_run.end(how, now, wallTime(), std::move(panel), drill);
    // No record comes back for a run that was not open, or for one stopped before anything was
    // judged; keep is then not called.
    if (record && m_context.keep) {
        m_context.keep(*record);
    }
}

} // namespace kelvane

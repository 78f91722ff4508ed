// The cost of the two always-running 100 ms ticks (Timer3: target key blink
// and end-of-run test; Timer2: statistics refresh and finger hints), and of
// the run clock (Timer1: elapsed time, falling character) on the real main
// window, offscreen, with services that do nothing.
//
//   bench_ticks                      Google Benchmark figures
//   bench_ticks --ticks N [idle]     N steps of a run (Timer1, Timer3,
//                                    Timer2), or N ticks with no run, and
//                                    nothing else, for
//                                    valgrind --tool=callgrind

#include "app/form1.h"
#include "engine/characterdrill.h"
#include "engine/judging.h"
#include "engine/textdrill.h"
#include "platform/qtservices.h"
#include "quietservices.h"
#include "window/faces.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <cstring>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

using namespace kelvane;
using namespace kelvane::bench;

class MiddleRandom final : public Random {
public:
    double next() override { return 0.5; }
};

// Counts what reaches the widgets: colour changes and repaints.
class WidgetWrites final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            ++colourChanges;
        } else if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
    long colourChanges = 0;
    long paints = 0;
};

// The main window in the middle of a run, as the user sees it during a
// drill: a keyboard style, a target, the finger hints on.
class RunningWindow {
public:
    explicit RunningWindow(int style)
    {
        Services services =
            m_quiet.services(Locations::portable(QStringLiteral("/nonexistent/")), m_clock,
                             m_random, {&m_silence, &m_silence, &m_silence, &m_silence});
        services.chineseDrills = [] { return &openChineseDrills; };
        // The text drill's passage: one long poem, so that a run never ends
        // by reaching its end.
        services.readPoems = [] {
            Poem poem;
            poem.title = "《长诗》";
            poem.author = "无名";
            poem.typed = std::u32string(100000, U'字');
            return PoemsResult{std::make_shared<const std::vector<Poem>>(1, poem), QString()};
        };
        m_form = std::make_unique<Form1>(services);
        m_form->keyboard().fengge1_Click(style);
        m_form->show();
        QCoreApplication::processEvents();
    }

    void start()
    {
        PracticeEngine& engine = m_form->engine();
        engine.jijiankaishi_Click();
        m_clock.advance(5.01);
        engine.countdownTick();
        QCoreApplication::processEvents();
    }

    // One 100 ms step of the two always-running timers.
    void tick()
    {
        m_clock.advance(0.1);
        m_form->Timer3_Timer();
        m_form->Timer2_Timer();
    }

    // One 100 ms step of a run: the run clock with the falling character
    // (Timer1), then the two always-running timers.
    void step()
    {
        m_clock.advance(0.1);
        m_form->engine().Timer1_Timer();
        m_form->Timer3_Timer();
        m_form->Timer2_Timer();
    }

    Form1& form() { return *m_form; }

    // Watches every widget of the window.
    void watch(WidgetWrites& writes)
    {
        m_form->installEventFilter(&writes);
        for (QWidget* child : m_form->findChildren<QWidget*>()) {
            child->installEventFilter(&writes);
        }
    }

private:
    FixedClock m_clock;
    MiddleRandom m_random;
    SilentMp3Play m_silence;
    QuietServices m_quiet;
    std::unique_ptr<Form1> m_form;
};

// Whether the blink of the key and of the finger stays as it was.
struct Phases {
    bool keyLit;
    bool fingerLit;
    friend bool operator==(const Phases&, const Phases&) = default;
};

Phases phases(Form1& form)
{
    return {form.keyboard().highlightPhase() < 3, form.keyboard().fingerPhase() < 3};
}

// Steady-state ticks during a run (the blink's phase changes on two ticks in
// five; those write the key's and the finger's colour). Counters: colour
// changes per tick, and colour changes on the ticks whose phase stays.
void BM_RunTicks(benchmark::State& state)
{
    RunningWindow window(static_cast<int>(state.range(0)));
    window.start();
    for (int i = 0; i < 10; ++i) {
        window.tick();
    }
    WidgetWrites writes;
    window.watch(writes);
    long steadyTicks = 0;
    long steadyChanges = 0;
    for (auto _ : state) {
        const Phases before = phases(window.form());
        const long changesBefore = writes.colourChanges;
        window.tick();
        if (phases(window.form()) == before) {
            ++steadyTicks;
            steadyChanges += writes.colourChanges - changesBefore;
        }
    }
    state.counters["changes/tick"] = benchmark::Counter(static_cast<double>(writes.colourChanges),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["steady ticks"] = static_cast<double>(steadyTicks);
    state.counters["changes on steady ticks"] = static_cast<double>(steadyChanges);
}
BENCHMARK(BM_RunTicks)->Arg(0)->Arg(11)->ArgName("style");

// The same ticks followed by the repaint they cause, as the event loop does
// it after each tick.
void BM_RunTicksWithRepaint(benchmark::State& state)
{
    RunningWindow window(0);
    window.start();
    for (int i = 0; i < 10; ++i) {
        window.tick();
        QCoreApplication::processEvents();
    }
    WidgetWrites writes;
    window.watch(writes);
    long steadyPaints = 0;
    for (auto _ : state) {
        const Phases before = phases(window.form());
        const long paintsBefore = writes.paints;
        window.tick();
        QCoreApplication::processEvents();
        if (phases(window.form()) == before) {
            steadyPaints += writes.paints - paintsBefore;
        }
    }
    state.counters["paints/tick"] =
        benchmark::Counter(static_cast<double>(writes.paints), benchmark::Counter::kAvgIterations);
    state.counters["paints on steady ticks"] = static_cast<double>(steadyPaints);
}
BENCHMARK(BM_RunTicksWithRepaint);

// Whole 100 ms steps of a run, the run clock included: the falling
// character moves on every step, the clock labels change every tenth of a
// second, and a character falls out every 61 steps at level 3. The total is
// 2000, so that the run outlasts the steps.
void BM_RunStep(benchmark::State& state)
{
    RunningWindow window(0);
    window.form().levels().zongshu_Click(16);
    window.start();
    for (int i = 0; i < 10; ++i) {
        window.step();
    }
    for (auto _ : state) {
        window.step();
    }
    state.counters["running"] = window.form().engine().isRunning() ? 1 : 0;
}
BENCHMARK(BM_RunStep)->Iterations(100000);

// One press of the target's key judged a hit, and the next target drawn
// and shown, as Form_KeyDown does it: in the first keyboard style and in
// the radical drill (the radical's label written, its key left dark). The
// run starts again, untimed, before its total of 2000 is reached.
void BM_JudgedPress(benchmark::State& state)
{
    RunningWindow window(static_cast<int>(state.range(0)));
    window.form().levels().zongshu_Click(16);
    window.start();
    PracticeEngine& engine = window.form().engine();
    for (auto _ : state) {
        if (engine.state().count >= 1900) {
            state.PauseTiming();
            window.start();
            state.ResumeTiming();
        }
        engine.Form_KeyDown(expectedKey(engine.state().targetCode), 0);
    }
    // Every press hit: the count is one ahead of the hits.
    state.counters["misses"] = engine.state().count - 1 - engine.state().hits;
}
BENCHMARK(BM_JudgedPress)->Arg(0)->Arg(kRadicalStyle)->ArgName("style");

// The same in the character drill, with the installed Wubi table: one
// letter of the shown character's full code judged (every fourth or so
// finishes it, and the next character is drawn and shown).
void BM_JudgedPressCharacters(benchmark::State& state)
{
    RunningWindow window(0);
    Controls& c = window.form().controls();
    c.banci1[kEdition98]->setChecked(false);
    c.banci1[kEdition86]->setChecked(true);
    window.form().keyboard().fengge1_Click(kCharacterStyle);
    PracticeEngine& engine = window.form().engine();
    CharacterDrill& drill = engine.drill<CharacterDrill>();
    while (drill.items().empty() && drill.refusal().isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (drill.items().empty()) {
        state.SkipWithError(drill.refusal().toStdString().c_str());
        return;
    }
    window.form().levels().zongshu_Click(16);
    window.form().levels().jibie_Click(kLevelItems - 1);
    window.start();
    for (auto _ : state) {
        if (engine.state().count >= 1900) {
            state.PauseTiming();
            window.start();
            state.ResumeTiming();
        }
        const char letter = drill.shownCode()[drill.typedCode().size()];
        engine.Form_KeyDown(KeyCode{letter - 'a' + 'A'}, 0);
    }
    state.counters["misses"] = engine.state().count - 1 - engine.state().hits;
}
BENCHMARK(BM_JudgedPressCharacters);

// One character the input method commits in the text drill, judged, as
// the typing line hands it on: the judge, the run's observer, the passage
// and the figures asked to repaint. The run starts again, untimed, before
// its total of 2000 characters is reached.
void BM_TextCommit(benchmark::State& state)
{
    RunningWindow window(0);
    window.form().keyboard().fengge1_Click(kTextStyle);
    QCoreApplication::sendPostedEvents(); // the poem, handed back
    window.form().levels().zongshu_Click(16);
    window.start();
    PracticeEngine& engine = window.form().engine();
    if (!engine.isRunning()) {
        state.SkipWithError("the text drill did not start");
        return;
    }
    QWidget& line = window.form().textPractice();
    for (auto _ : state) {
        if (engine.drill<TextDrill>().judge()->position() >= 1900) {
            state.PauseTiming();
            window.start();
            state.ResumeTiming();
        }
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("字"));
        QCoreApplication::sendEvent(&line, &commit);
    }
    const TextFigures figures = engine.drill<TextDrill>().judge()->figures(1);
    state.counters["misses"] = static_cast<double>(figures.count - figures.hits);
}
BENCHMARK(BM_TextCommit);

// No run counting: everything is at rest and stays so.
void BM_IdleTicks(benchmark::State& state)
{
    RunningWindow window(0);
    window.tick();
    WidgetWrites writes;
    window.watch(writes);
    for (auto _ : state) {
        window.tick();
    }
    state.counters["changes"] = static_cast<double>(writes.colourChanges);
}
BENCHMARK(BM_IdleTicks);

// A plain loop of 100 ms steps, so that callgrind counts instructions of the
// ticks alone (collect only inside Form1::Timer3_Timer, Form1::Timer2_Timer
// and PracticeEngine::Timer1_Timer). During a run the run clock ticks too.
int runTicks(long count, bool running)
{
    RunningWindow window(0);
    if (running) {
        window.form().levels().zongshu_Click(16);
        window.start();
    }
    for (long i = 0; i < count; ++i) {
        if (running) {
            window.step();
        } else {
            window.tick();
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    useCutFaces(programFolder());
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--ticks") == 0) {
        return runTicks(std::stol(argv[2]), argc == 3 || std::strcmp(argv[3], "idle") != 0);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

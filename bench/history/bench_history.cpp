// What recording a run costs the window's thread: the observer calls of
// each key of a run, and the end of a run (the record built, the panel
// read, the record handed to the store, whose own thread writes it to a
// real file meanwhile), and the store made once when the module arrives.
//
//   bench_history        Google Benchmark figures

#include "benchmain.h"
#include "historyclient/runrecorder.h"
#include "historystore/historystore.h"
#include "quietservices.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace kelvane;
using kelvane::bench::FixedClock;

RunPanel somePanel()
{
    RunPanel panel;
    panel.style = 0;
    panel.styleCaption = "显示键盘-字母和数字";
    panel.level = 3;
    panel.total = 100;
    panel.count = 100;
    panel.hits = 90;
    panel.accuracy = 90;
    panel.speed = 120;
    return panel;
}

// A run of `keys` presses over 20 targets, one in ten a wrong key.
void playRun(RunRecorder& recorder, FixedClock& clock, int keys)
{
    recorder.runBegan(clock.now());
    int target = 'A';
    recorder.targetDrawn(TargetCode{target}, clock.now());
    for (int i = 0; i < keys; ++i) {
        clock.advance(0.3);
        if (i % 10 == 9) {
            recorder.pressJudged(KeyCode{target + 1}, false, clock.now());
        } else {
            recorder.pressJudged(KeyCode{target}, true, clock.now());
            target = 'A' + (i * 7) % 20;
            recorder.targetDrawn(TargetCode{target}, clock.now());
        }
    }
}

// One key of a run as the observer sees it: the press judged and the next
// target drawn.
void BM_ObserverPerKey(benchmark::State& state)
{
    FixedClock clock;
    RunRecorder recorder({.clock = clock, .panel = somePanel, .keep = [](const RunRecord&) {}});
    recorder.runBegan(clock.now());
    recorder.targetDrawn(TargetCode{'A'}, clock.now());
    int i = 0;
    for (auto _ : state) {
        clock.advance(0.3);
        const int target = 'A' + (i++ * 7) % 20;
        recorder.pressJudged(KeyCode{target}, true, clock.now());
        recorder.targetDrawn(TargetCode{target}, clock.now());
    }
}
BENCHMARK(BM_ObserverPerKey);

// The end of a run of 100 keys over 20 targets, handed to a real store on a
// file of its own (the store writes on its thread meanwhile).
void BM_EndOfRunHandedToTheStore(benchmark::State& state)
{
    QTemporaryDir folder;
    HistoryStore store(folder.filePath(QStringLiteral("history.sqlite")));
    FixedClock clock;
    RunRecorder recorder({.clock = clock,
                          .panel = somePanel,
                          .keep = [&store](const RunRecord& run) { store.record(run); }});
    for (auto _ : state) {
        state.PauseTiming();
        playRun(recorder, clock, 100);
        state.ResumeTiming();
        recorder.runEnded(RunEnd::Total, clock.now(), {100, 90, 90, 120}, {});
    }
    store.flush(); // outside the timed loop: the store's thread catches up
    QCoreApplication::processEvents();
}
BENCHMARK(BM_EndOfRunHandedToTheStore)->Iterations(500);

// Once per session, when the module arrives: the store made on the window's
// thread (its own thread started; the file is opened there, not here).
void BM_StoreMadeOnTheWindowThread(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto store = std::make_unique<HistoryStore>(path);
        const auto made = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(made - start).count());
        store.reset(); // waits for its thread: not timed
    }
}
BENCHMARK(BM_StoreMadeOnTheWindowThread)->UseManualTime()->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    return kelvane::bench::runBenchmarks(argc, argv);
}

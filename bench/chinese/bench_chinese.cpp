// The Chinese drills' data, read from the installed packages: how long the
// Wubi table takes from the first choice of the character drill to its
// characters being ready on the window's thread (read and indexed on a
// thread of its own), how long a later choice takes, what the process holds
// while the drill is in use; the same for the short-code and phrase drills'
// data, read from the same table; and for the poems.
//
//   bench_chinese        Google Benchmark figures (skipped where the
//                        packages are not installed)

#include "chinese/chinesedata.h"
#include "chinese/textjudge.h"
#include "platform/memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace kelvane;

// Resident and peak resident memory of the process, in kB.
struct Resident {
    long long rss = 0;
    long long peak = 0;
};

Resident resident()
{
    Resident now;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return now;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        const auto value = [&](const char* name) {
            return line.mid(static_cast<qsizetype>(qstrlen(name)))
                .trimmed()
                .split(' ')[0]
                .toLongLong();
        };
        if (line.startsWith("VmRSS:")) {
            now.rss = value("VmRSS:");
        } else if (line.startsWith("VmHWM:")) {
            now.peak = value("VmHWM:");
        }
    }
    return now;
}

// The table read as the program reads it: asked for on the window's
// thread, read on a thread of its own, handed back through the event loop.
// Returns the table, or null.
std::shared_ptr<const WubiTable> readAsTheProgramDoes()
{
    std::shared_ptr<const WubiTable> kept;
    const std::unique_ptr<WubiTableOnDemand> table = installedWubiTable();
    bool ready = false;
    table->request([&](const WubiTableResult& result) {
        kept = result.table;
        ready = true;
    });
    while (!ready) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return kept;
}

// The first choice of the drill in a fresh process, once: runs first, so
// that the memory figures are what the drill adds to the program. held is
// what the process keeps resident more with the table in use (the table,
// and what the first read leaves: the reading thread's memory, the
// GB18030 converter's data), peak how far the read took it.
void BM_WubiTableFirstChoice(benchmark::State& state)
{
    if (installedWubiTablePath().isEmpty()) {
        state.SkipWithError("rime-data-wubi is not installed");
        return;
    }
    std::shared_ptr<const WubiTable> kept;
    Resident before;
    for (auto _ : state) {
        returnFreedMemory();
        before = resident();
        kept = readAsTheProgramDoes();
    }
    if (!kept) {
        state.SkipWithError("the table did not read");
        return;
    }
    returnFreedMemory();
    const Resident after = resident();
    state.counters["characters"] = static_cast<double>(kept->byFrequency.size());
    state.counters["held_kB"] = static_cast<double>(after.rss - before.rss);
    state.counters["peak_kB"] = static_cast<double>(after.peak - before.rss);
}
BENCHMARK(BM_WubiTableFirstChoice)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same read again and again (a program started afresh each time would
// take about this): the time, and what the table alone holds.
void BM_WubiTableRead(benchmark::State& state)
{
    if (installedWubiTablePath().isEmpty()) {
        state.SkipWithError("rime-data-wubi is not installed");
        return;
    }
    std::shared_ptr<const WubiTable> kept;
    Resident before;
    Resident after;
    for (auto _ : state) {
        state.PauseTiming();
        kept.reset();
        returnFreedMemory();
        before = resident();
        state.ResumeTiming();
        kept = readAsTheProgramDoes();
        state.PauseTiming();
        returnFreedMemory();
        after = resident();
        state.ResumeTiming();
    }
    state.counters["table_kB"] = static_cast<double>(after.rss - before.rss);
}
BENCHMARK(BM_WubiTableRead)->Unit(benchmark::kMillisecond)->Iterations(10);

// A later choice: the table is there, the answer comes at once.
void BM_WubiTableLaterChoice(benchmark::State& state)
{
    if (installedWubiTablePath().isEmpty()) {
        state.SkipWithError("rime-data-wubi is not installed");
        return;
    }
    const std::unique_ptr<WubiTableOnDemand> table = installedWubiTable();
    bool ready = false;
    table->request([&](const WubiTableResult&) { ready = true; });
    while (!ready) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    for (auto _ : state) {
        std::size_t characters = 0;
        table->request([&](const WubiTableResult& result) {
            characters = result.table ? result.table->byFrequency.size() : 0;
        });
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_WubiTableLaterChoice);

// Parsing and indexing alone, from the bytes in memory, on this thread.
void BM_WubiTableParse(benchmark::State& state)
{
    QFile file(installedWubiTablePath());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("rime-data-wubi is not installed");
        return;
    }
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (auto _ : state) {
        const WubiTable table = readWubiTable(text, isCommonSimplified, kTopLevelCharacters);
        benchmark::DoNotOptimize(table.byFrequency.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_WubiTableParse)->Unit(benchmark::kMillisecond);

// 五笔简码练习 and 五笔词组练习 read the table together, with its phrases:
// the first choice of either in a fresh process to their data ready on the
// window's thread, and a later one. Runs after the character drill's read,
// so its memory figures are what this read adds beside that one.
void BM_CodeDrillsFirstChoice(benchmark::State& state)
{
    if (installedWubiTablePath().isEmpty()) {
        state.SkipWithError("rime-data-wubi is not installed");
        return;
    }
    std::shared_ptr<const CodeDrills> kept;
    Resident before;
    for (auto _ : state) {
        returnFreedMemory();
        before = resident();
        const std::unique_ptr<CodeDrillsOnDemand> drills = installedCodeDrills();
        bool ready = false;
        drills->request([&](const CodeDrillsResult& result) {
            kept = result.drills;
            ready = true;
        });
        while (!ready) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    if (!kept) {
        state.SkipWithError("the table did not read");
        return;
    }
    returnFreedMemory();
    const Resident after = resident();
    state.counters["second_level"] = static_cast<double>(kept->secondLevel.size());
    state.counters["phrases"] = static_cast<double>(
        kept->phrases[0].size() + kept->phrases[1].size() + kept->phrases[2].size());
    state.counters["held_kB"] = static_cast<double>(after.rss - before.rss);
}
BENCHMARK(BM_CodeDrillsFirstChoice)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CodeDrillsLaterChoice(benchmark::State& state)
{
    if (installedWubiTablePath().isEmpty()) {
        state.SkipWithError("rime-data-wubi is not installed");
        return;
    }
    const std::unique_ptr<CodeDrillsOnDemand> drills = installedCodeDrills();
    bool ready = false;
    drills->request([&](const CodeDrillsResult&) { ready = true; });
    while (!ready) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    for (auto _ : state) {
        std::size_t phrases = 0;
        drills->request([&](const CodeDrillsResult& result) {
            phrases = result.drills ? result.drills->phrases[0].size() : 0;
        });
        benchmark::DoNotOptimize(phrases);
    }
}
BENCHMARK(BM_CodeDrillsLaterChoice);

void BM_PoemsRead(benchmark::State& state)
{
    const QStringList paths = installedPoemPaths();
    if (paths.isEmpty()) {
        state.SkipWithError("fortunes-zh is not installed");
        return;
    }
    for (auto _ : state) {
        const PoemsResult poems = readPoemFiles(paths);
        benchmark::DoNotOptimize(poems.poems.get());
    }
}
BENCHMARK(BM_PoemsRead)->Unit(benchmark::kMillisecond);

// One commit of one character, judged, and the figures after it.
void BM_TextJudgeCommit(benchmark::State& state)
{
    const std::u32string passage(100000, U'字');
    TextJudge judge(passage);
    for (auto _ : state) {
        if (judge.isFinished()) {
            state.PauseTiming();
            judge = TextJudge(passage);
            state.ResumeTiming();
        }
        judge.inputMethod(U"字", U"");
        benchmark::DoNotOptimize(judge.figures(60));
    }
}
BENCHMARK(BM_TextJudgeCommit);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The Chinese drills' data, read from the installed packages: how long the
// Wubi table takes from the first choice of the character drill to its
// characters being ready on the window's thread (read and indexed on a
// thread of its own), how long a later choice takes, what the process holds
// while the drill is in use (the table's read serves 五笔简码练习 and
// 五笔词组练习 too: their first choice is the same read); and the same for
// the poems.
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
WubiTableResult readAsTheProgramDoes()
{
    WubiTableResult kept;
    const std::unique_ptr<WubiTableOnDemand> table = installedWubiTable();
    bool ready = false;
    table->request([&](const WubiTableResult& result) {
        kept = result;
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
    WubiTableResult kept;
    Resident before;
    for (auto _ : state) {
        returnFreedMemory();
        before = resident();
        kept = readAsTheProgramDoes();
    }
    if (!kept.table || !kept.codeDrills) {
        state.SkipWithError("the table did not read");
        return;
    }
    returnFreedMemory();
    const Resident after = resident();
    state.counters["characters"] = static_cast<double>(kept.table->byFrequency.size());
    const CodeDrills& drills = *kept.codeDrills;
    state.counters["short_codes"] =
        static_cast<double>(drills.firstLevel.size() + drills.secondLevel.size());
    state.counters["phrases"] = static_cast<double>(
        drills.phrases[0].size() + drills.phrases[1].size() + drills.phrases[2].size());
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
    WubiTableResult kept;
    Resident before;
    Resident after;
    for (auto _ : state) {
        state.PauseTiming();
        kept = {};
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

// Parsing and indexing alone, from the bytes in memory, on this thread: the
// characters and the code drills' short codes and phrases.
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
        std::vector<TableLine> phrases;
        const WubiTable table =
            readWubiTable(text, isCommonSimplified, static_cast<std::size_t>(-1), &phrases);
        const CodeDrills drills = makeCodeDrills(table, phrases);
        benchmark::DoNotOptimize(table.byFrequency.data());
        benchmark::DoNotOptimize(drills.phrases[0].data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_WubiTableParse)->Unit(benchmark::kMillisecond);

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

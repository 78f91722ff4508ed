// The Chinese drills' data, read from the installed packages: how long the
// Wubi table takes from the first choice of the character drill to its
// characters being ready on the window's thread (read and indexed on a
// thread of its own, ordered by the build's ranking of ordinary text in the
// program folder), how long a later choice takes, what the process holds
// while the drill is in use (the table's read serves 五笔简码练习 and
// 五笔词组练习 too: their first choice is the same read); and the same for
// the poems.
//
//   bench_chinese        Google Benchmark figures (skipped where the
//                        packages are not installed)

#include "benchmain.h"
#include "chinese/chinesedata.h"
#include "chinese/textjudge.h"
#include "chinese/textlayout.h"
#include "platform/memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>
#include <malloc.h>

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
// The build's program folder, where the ranking lies.
QString programFolder()
{
    return QStringLiteral(KELVANE_PROGRAM_DIR "/");
}

WubiTableResult readAsTheProgramDoes()
{
    WubiTableResult kept;
    const std::unique_ptr<WubiTableOnDemand> table = installedWubiTable(programFolder());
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
    const std::unique_ptr<WubiTableOnDemand> table = installedWubiTable(programFolder());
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
            readWubiTable(text, isCommonSimplified, static_cast<std::size_t>(-1), {}, &phrases);
        const CodeDrills drills = makeCodeDrills(table, phrases);
        benchmark::DoNotOptimize(table.byFrequency.data());
        benchmark::DoNotOptimize(drills.phrases[0].data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_WubiTableParse)->Unit(benchmark::kMillisecond);

// The ranking of ordinary text alone, from the bytes in memory: read once
// per program, with the table's first read.
void BM_TextFrequencyParse(benchmark::State& state)
{
    QFile file(textFrequencyPath(programFolder()));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the build made no ranking (rime-essay, opencc)");
        return;
    }
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (auto _ : state) {
        const TextFrequency frequency = TextFrequency::read(text);
        benchmark::DoNotOptimize(frequency.charactersByRank().data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TextFrequencyParse)->Unit(benchmark::kMillisecond);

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

// A passage of 1 MB and more: a million characters of Chinese text as an
// import gives it (lines of 24 characters with punctuation), the Han
// characters drawn from the common ones so that each stands at many places.
std::u32string megabytePassage()
{
    std::u32string text;
    text.reserve(1'000'000 + 1'000'000 / 24);
    std::uint32_t seed = 12345;
    while (text.size() < 1'000'000) {
        for (int i = 0; i < 23; ++i) {
            seed = seed * 1103515245u + 12345u;
            text.push_back(U'\u4E00' + static_cast<char32_t>((seed >> 16) % 3000));
        }
        text += (seed & 1) != 0 ? U"，" : U"。\n";
    }
    return text;
}

// One commit of one character with a 1 MB passage, the learner leaving out,
// adding or mistyping a character now and then (one in eight each): the
// alignment's cost at any length of passage. max_us is the slowest commit.
void BM_TextJudgeAlignMegabyte(benchmark::State& state)
{
    const TypedText passage = typedText(megabytePassage());
    TextJudge judge(passage.characters);
    std::size_t next = 0;
    double slowest = 0;
    for (auto _ : state) {
        if (next + 4 >= passage.characters.size()) {
            state.PauseTiming();
            judge = TextJudge(passage.characters);
            next = 0;
            state.ResumeTiming();
        }
        char32_t typed = passage.characters[next++];
        switch (next % 32) {
        case 5:
            typed = passage.characters[next++]; // the one before left out
            break;
        case 13:
            typed = U'\uAC00'; // a wrong one
            break;
        case 21:
            --next; // one too many: the same again after it
            typed = U'\uAC01';
            break;
        default:
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        judge.inputMethod(std::u32string_view(&typed, 1), U"");
        const double took =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        slowest = std::max(slowest, took);
        benchmark::DoNotOptimize(judge.figures(60));
    }
    state.counters["max_us"] = slowest;
}
BENCHMARK(BM_TextJudgeAlignMegabyte)->Unit(benchmark::kMicrosecond);

// What a text run of a 1 MB passage holds: the text as decoded, what is
// typed of it, the judge with 99,999 characters typed into it (the largest
// total), and its rows laid out. held_kB is the heap it holds (in use,
// whatever the process had freed before); layout_ms how long laying out its
// rows took.
long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

void BM_TextRunMemoryMegabyte(benchmark::State& state)
{
    for (auto _ : state) {
        const std::u32string text = megabytePassage(); // the file's: not the run's
        const long long before = heapInUse();
        QString decoded = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
        const TypedText passage = typedText(text);
        auto judge = std::make_unique<TextJudge>(passage.characters);
        judge->setLimit(99'999);
        for (std::size_t i = 0; i < 99'999; ++i) {
            judge->inputMethod(std::u32string_view(&passage.characters[i], 1), U"");
        }
        QElapsedTimer laying;
        laying.start();
        const std::vector<std::size_t> rows = layOutRows(
            passage.characters, passage.lineStarts,
            [](char32_t c) { return isWideCharacter(c) ? 22 : 11; }, 640);
        state.counters["layout_ms"] = static_cast<double>(laying.nsecsElapsed()) / 1e6;
        state.counters["held_kB"] = static_cast<double>(heapInUse() - before) / 1024;
        state.counters["rows"] = static_cast<double>(rows.size());
        benchmark::DoNotOptimize(decoded.data());
    }
}
BENCHMARK(BM_TextRunMemoryMegabyte)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return kelvane::bench::runBenchmarks(argc, argv);
}

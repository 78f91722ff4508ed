// A megabyte pasted into 中文文章练习 (载文, Ctrl+V): from the clipboard's
// text to the passage ready to type, on the window's thread, as the program
// does it: cleaned as an import is, cut into its first part, judged, shown,
// and kept in the data folder for the next start (written and synced).
//
//   bench_paste          Google Benchmark figures; goal: within 200 ms

#include "benchmain.h"
#include "drills/textsupply.h"
#include "quietservices.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kelvane;

// A megabyte of UTF-8 text as a paste brings it: Chinese with punctuation,
// line breaks and a few Latin words; `variant` makes each one a new text
// (the kept file is written, not found).
QString megabyte(int variant)
{
    const QString line =
        QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。Tang poems 300\n");
    QString text = QString::number(variant);
    while (text.toUtf8().size() + line.toUtf8().size() <= 1024 * 1024) {
        text += line;
    }
    return text;
}

void BM_PasteMegabyte(benchmark::State& state)
{
    QTemporaryDir folder;
    SeededRandom random(1);
    TextPractice* view = nullptr;
    TextRun run([&view] { return view = new TextPractice(nullptr); }, nullptr, random);
    run.styleShown(true);
    view->resize(497, 385);
    view->show();
    bench::NoDialogs dialogs;
    TextSupply supply(TextSupply::Context{
        .run = run,
        .dialogs = dialogs,
        .kept = KeptTexts(folder.path() + QLatin1Char('/'), false),
        .total = [] { return std::size_t{2000}; },
        .isEdition98 = [] { return false; },
        .wubiTable = [](auto) {},
    });
    supply.attach(*view);
    int variant = 0;
    std::size_t typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setText(megabyte(++variant));
        state.ResumeTiming();
        supply.paste();
        view->repaint(); // shown
        typed = run.judge()->passage().size();
    }
    state.counters["passage_chars"] = static_cast<double>(typed);
    delete view;
}
BENCHMARK(BM_PasteMegabyte)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return kelvane::bench::runBenchmarks<QApplication>(argc, argv);
}

// How long the 成绩记录 window holds its thread over a large history: the
// window is opened on a seeded file (made by bench_history_seed) and reads
// it in the background; a timer of interval 0 on the window's thread notes
// the longest time between two of its turns, until every answer is shown.
// It notes too when the runs and when the per-key figures were shown, and
// how long sorting the table by each column takes (each way), the longest.
// Then the history is cleared the way 清除记录 does it, noting the same, the
// time it took and the largest -wal seen meanwhile.
//
// Usage: bench_history_hold FILE   (FILE is changed: give it a copy)
#include "historystore/historystore.h"
#include "historywindow/heatmap.h"
#include "historywindow/historywindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The CPU time of the calling thread: on a machine shared with other work,
// what the window's thread itself spent.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    kelvane::HistoryStore store(path);
    store.flush();

    qint64 longest = 0;
    qint64 walPeak = 0;
    QElapsedTimer turn;
    QTimer ticks;
    ticks.setInterval(0);
    QElapsedTimer elapsed;
    qint64 runsShown = -1;
    qint64 keysShown = -1;
    const kelvane::HistoryWindow* shown = nullptr;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, turn.restart());
        if (shown != nullptr && runsShown < 0 && shown->table()->model()->rowCount() > 0) {
            runsShown = elapsed.elapsed();
        }
        if (shown != nullptr && keysShown < 0 && !shown->heatMap()->calculating()) {
            keysShown = elapsed.elapsed();
        }
        walPeak = std::max(walPeak, QFileInfo(path + QStringLiteral("-wal")).size());
    });
    const auto runUntil = [&](const std::function<bool()>& done) {
        longest = 0;
        walPeak = 0;
        turn.start();
        ticks.start();
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        ticks.stop();
    };

    kelvane::HistoryWindowContext context;
    context.store = &store;
    context.readInBackground = true;
    elapsed.start();
    kelvane::HistoryWindow window(std::move(context));
    window.show();
    const qint64 opened = elapsed.elapsed();
    shown = &window;
    runUntil([&] { return !window.busy(); });
    std::printf("opened in %lld ms; %d runs read in %lld ms, the window's thread held at most "
                "%lld ms; the runs shown at %lld ms, the per-key figures at %lld ms\n",
                opened, window.table()->model()->rowCount(), elapsed.elapsed(), longest, runsShown,
                keysShown);

    qint64 slowestSort = 0;
    double slowestCpu = 0;
    QString each;
    QElapsedTimer sorting;
    for (int column = 0; column < window.table()->model()->columnCount(); ++column) {
        for (const Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
            sorting.start();
            const double cpuBefore = threadCpuMs();
            window.table()->sortByColumn(column, order);
            QCoreApplication::processEvents();
            const double cpu = threadCpuMs() - cpuBefore;
            slowestSort = std::max(slowestSort, sorting.elapsed());
            slowestCpu = std::max(slowestCpu, cpu);
            each += QStringLiteral(" %1/%2").arg(sorting.elapsed()).arg(cpu, 0, 'f', 0);
        }
    }
    std::printf("sorting %d runs by a column and drawing the table took at most %lld ms, %.0f ms "
                "of the thread's CPU (each column, down and up, ms/CPU ms:%s)\n",
                window.table()->model()->rowCount(), slowestSort, slowestCpu, qPrintable(each));
    // The same figures in one line, for scripts/bench.
    std::printf("history_hold runs=%d runs_shown_ms=%lld keys_shown_ms=%lld held_ms=%lld "
                "sort_ms=%lld sort_cpu_ms=%.0f\n",
                window.table()->model()->rowCount(), runsShown, keysShown, longest, slowestSort,
                slowestCpu);
    window.table()->sortByColumn(0, Qt::DescendingOrder);

    bool cleared = false;
    bool answered = false;
    elapsed.restart();
    store.clear([&](bool done) {
        cleared = done;
        answered = true;
    });
    runUntil([&] { return answered && !window.busy(); });
    std::printf("cleared (%s) in %lld ms, the window's thread held at most %lld ms; the -wal "
                "peaked at %lld bytes and is %lld bytes after\n",
                cleared ? "done" : "failed", elapsed.elapsed(), longest, walPeak,
                QFileInfo(path + QStringLiteral("-wal")).size());
    return cleared ? 0 : 1;
}

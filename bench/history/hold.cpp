// How long the 成绩记录 window holds its thread over a large history: the
// window is opened on a seeded file (made by bench_history_seed) and reads
// it in the background; a timer of interval 0 on the window's thread notes
// the longest time between two of its turns, until every answer is shown.
// Then the history is cleared the way 清除记录 does it, noting the same, the
// time it took and the largest -wal seen meanwhile.
//
// Usage: bench_history_hold FILE   (FILE is changed: give it a copy)
#include "history/historystore.h"
#include "history/historywindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>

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
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, turn.restart());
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
    QElapsedTimer elapsed;
    elapsed.start();
    kelvane::HistoryWindow window(std::move(context));
    window.show();
    const qint64 opened = elapsed.elapsed();
    runUntil([&] { return !window.busy(); });
    std::printf("opened in %lld ms; %d runs read in %lld ms, the window's thread held at most "
                "%lld ms\n",
                opened, window.table()->model()->rowCount(), elapsed.elapsed(), longest);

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

// Writes runs into a history file one after another, as fast as the store
// takes them, and prints "recorded N" once the N-th is in the file. The
// kill test (test_kill_mid_write.sh) kills it at random moments.
#include "historystore/historystore.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

kelvane::RunRecord someRun(int n)
{
    kelvane::RunRecord run;
    run.startedAt = "2026-12-13T10:00:00+08:00";
    run.endedAt = "2026-12-13T10:01:00+08:00";
    run.endedBy = kelvane::RunEnd::Total;
    run.panel.styleCaption = "显示键盘-字母和数字";
    run.panel.total = 50;
    run.runMs = n;
    for (int code = 'A'; code < 'A' + 20; ++code) {
        kelvane::TargetFigures target;
        target.target = kelvane::TargetCode{code};
        target.shown = 3;
        target.hits = 2;
        target.misses = 1 + n % 3;
        target.reactionMsSum = 900;
        target.reactionCount = 2;
        target.wrongKeys = {{kelvane::KeyCode{code + 1}, 1}, {kelvane::KeyCode{code + 2}, n % 3}};
        run.targets.push_back(target);
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: history_writer FILE\n");
        return 2;
    }
    kelvane::HistoryStore store(QString::fromLocal8Bit(argv[1]));
    int recorded = 0;
    QObject::connect(&store, &kelvane::HistoryStore::recorded, [&] {
        ++recorded;
        std::printf("recorded %d\n", recorded);
        std::fflush(stdout);
        store.record(someRun(recorded));
    });
    store.record(someRun(0));
    return app.exec();
}

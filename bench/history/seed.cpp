// Fills a history file with recorded runs for the window's benchmark: the
// store makes the file and its tables, then the runs go in as one
// transaction (recording them one by one would take minutes), each row
// written as the store writes it.
//
// Usage: bench_history_seed FILE RUNS TARGETS
// RUNS runs of TARGETS targets each, one every 30 minutes up to now, in the
// twelve display styles in turn, each target with a few misses and keys
// pressed instead; fixed numbers, so every seeding is the same.
#include "historystore/historystore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE RUNS TARGETS\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = std::atoi(argv[2]);
    const int targets = std::atoi(argv[3]);
    {
        kelvane::HistoryStore store(path);
        store.flush();
        if (store.health() != kelvane::HistoryStore::Health::Ok) {
            std::fprintf(stderr, "the store could not make %s\n", argv[1]);
            return 1;
        }
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
    db.setDatabaseName(path);
    if (!db.open() || !db.transaction()) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const QDateTime now = QDateTime::currentDateTime().toOffsetFromUtc(8 * 3600);
    bool ok = true;
    QSqlError error;
    for (int i = 0; i < runs && ok; ++i) {
        const QDateTime started = now.addSecs(-1800LL * (runs - i));
        const int hits = 80 + i % 21;
        kelvane::RunRecord run;
        run.startedAt = started.toString(Qt::ISODate).toStdString();
        run.endedAt = started.addSecs(120).toString(Qt::ISODate).toStdString();
        run.endedBy = kelvane::RunEnd::Total;
        run.panel.style = i % 12 == 4 ? 0 : i % 12;
        run.panel.styleCaption = "显示键盘-字母和数字(&A)";
        run.panel.level = 1 + i % 20;
        run.panel.total = 100;
        run.panel.count = 100;
        run.panel.hits = hits;
        run.panel.accuracy = hits;
        run.panel.speed = 20 + (i % 50) + i / 500.0;
        run.runMs = 120000;
        for (int t = 0; t < targets; ++t) {
            const int code = 'A' + (i + t) % 26;
            const int misses = (code * 7 + i) % 4;
            kelvane::TargetFigures target{.target = kelvane::TargetCode{code},
                                          .shown = 5 + misses,
                                          .hits = 5,
                                          .misses = misses,
                                          .reactionMsSum = 5 * (300 + code * 5),
                                          .reactionCount = 5,
                                          .wrongKeys = {}};
            if (misses > 0) {
                target.wrongKeys[kelvane::KeyCode{'A' + (code - 'A' + 1) % 26}] = misses;
            }
            run.targets.push_back(std::move(target));
        }
        // The run's targets in ascending code order, as a run record keeps them.
        std::sort(run.targets.begin(), run.targets.end(),
                  [](const auto& a, const auto& b) { return a.target < b.target; });
        ok = kelvane::insertRunRows(db, run, &error);
    }
    if (!ok || !db.commit()) {
        std::fprintf(stderr, "seeding failed: %s\n",
                     qPrintable((error.isValid() ? error : db.lastError()).text()));
        return 1;
    }
    return 0;
}

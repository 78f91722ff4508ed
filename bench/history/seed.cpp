// Fills a history file with recorded runs for the window's benchmark: the
// store makes the file and its tables, then the runs go in as one
// transaction (recording them one by one would take minutes).
//
// Usage: bench_history_seed FILE RUNS TARGETS
// RUNS runs of TARGETS targets each, one every 30 minutes up to now, in the
// twelve display styles in turn, each target with a few misses and keys
// pressed instead; fixed numbers, so every seeding is the same.
#include "history/historystore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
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
    QSqlQuery run(db);
    run.prepare(QStringLiteral(
        "INSERT INTO runs (started_at, ended_at, ended_by, style, style_caption, level, total,"
        " count, hits, accuracy, speed, run_ms) VALUES (?, ?, 'total', ?, ?, ?, 100, 100, ?, ?,"
        " ?, ?)"));
    QSqlQuery key(db);
    key.prepare(QStringLiteral(
        "INSERT INTO key_stats (run_id, target, shown, hits, misses, reaction_ms_sum,"
        " reaction_count) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery wrong(db);
    wrong.prepare(QStringLiteral(
        "INSERT INTO wrong_keys (run_id, target, pressed, times) VALUES (?, ?, ?, ?)"));
    const QDateTime now = QDateTime::currentDateTime().toOffsetFromUtc(8 * 3600);
    bool ok = true;
    for (int i = 0; i < runs && ok; ++i) {
        const QDateTime started = now.addSecs(-1800LL * (runs - i));
        const int hits = 80 + i % 21;
        const double speed = 20 + (i % 50) + i / 500.0;
        run.addBindValue(started.toString(Qt::ISODate));
        run.addBindValue(started.addSecs(120).toString(Qt::ISODate));
        run.addBindValue(i % 12 == 4 ? 0 : i % 12);
        run.addBindValue(QStringLiteral("显示键盘-字母和数字(&A)"));
        run.addBindValue(1 + i % 20);
        run.addBindValue(hits);
        run.addBindValue(hits);
        run.addBindValue(speed);
        run.addBindValue(120000);
        ok = run.exec();
        const QVariant id = run.lastInsertId();
        for (int t = 0; t < targets && ok; ++t) {
            const int target = 'A' + (i + t) % 26;
            const int misses = (target * 7 + i) % 4;
            key.addBindValue(id);
            key.addBindValue(target);
            key.addBindValue(5 + misses);
            key.addBindValue(5);
            key.addBindValue(misses);
            key.addBindValue(5 * (300 + target * 5));
            key.addBindValue(5);
            ok = key.exec();
            if (ok && misses > 0) {
                wrong.addBindValue(id);
                wrong.addBindValue(target);
                wrong.addBindValue('A' + (target - 'A' + 1) % 26);
                wrong.addBindValue(misses);
                ok = wrong.exec();
            }
        }
    }
    if (!ok || !db.commit()) {
        std::fprintf(stderr, "seeding failed: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    return 0;
}

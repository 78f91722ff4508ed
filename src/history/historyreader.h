#pragma once
// Reads the run history for the 成绩记录 window: its own read-only
// connection to the history file, and SQL over the documented tables that
// leaves the summing and sorting to SQLite. Nothing here writes.

#include "history/figures.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace kelvane {

// One row of the runs table, as the window lists it.
struct RunRow {
    qint64 id = 0;
    // With the UTC offset it was recorded with: shown as the time of day
    // the run was typed at (converting every row to the zone would look
    // the zone up once per row).
    QDateTime started;
    int style = 0;
    QString styleCaption;
    QString level;
    qint64 total = 0;
    qint64 hits = 0;
    QString accuracy; // as the panel showed it
    QString speed;
    double accuracyValue = 0;
    double speedValue = 0;
    qint64 runMs = 0;
};

struct HistorySummary {
    qint64 runs = 0;
    qint64 totalMs = 0;
    std::optional<double> bestSpeed;
    std::optional<double> latestSpeed;
    std::optional<double> weekAccuracy; // mean over the runs of the last 7 days
};

// Which runs a view covers: started at or after `since` (all when unset),
// in the display style `style` (all when -1).
struct RunFilter {
    std::optional<QDateTime> since;
    int style = -1;
};

struct PressedInstead {
    int pressed = 0; // the key's code
    qint64 times = 0;
};

class HistoryReader {
public:
    // Opens `path` read-only under a connection name of its own; a missing
    // or unreadable file reads as an empty history.
    explicit HistoryReader(const QString& path);
    ~HistoryReader();
    HistoryReader(const HistoryReader&) = delete;
    HistoryReader& operator=(const HistoryReader&) = delete;

    bool isOpen() const { return m_open; }

    HistorySummary summary(const QDateTime& now) const;
    // In no particular order (the window sorts them as it shows them).
    std::vector<RunRow> runs(const RunFilter& filter) const;
    // Summed per target over the runs of `filter`, by target code.
    std::vector<KeyFigures> keyFigures(const RunFilter& filter) const;
    // The keys pressed instead of each target, most often first.
    std::map<int, std::vector<PressedInstead>> pressedInstead(const RunFilter& filter) const;
    // Every run, oldest first, every column as text: the runs part of the
    // CSV export, in the order of `exportColumns`.
    std::vector<QStringList> exportedRuns() const;
    static QStringList exportColumns();
    // The display styles that runs were recorded in: index and caption.
    std::vector<std::pair<int, QString>> styles() const;

private:
    QString m_connection;
    bool m_open = false;
};

} // namespace kelvane

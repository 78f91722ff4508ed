#pragma once
// Reads the run history for the 成绩记录 window: its own read-only
// connection to the history file, and SQL over the documented tables that
// leaves the summing and sorting to SQLite. Nothing here writes. What cannot
// be read is said (problem()), never shown as an empty history; a reader
// may wait on a lock, so the window uses it off its own thread.

#include "history/drillfigures.h"
#include "history/figures.h"
#include "history/runtable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <optional>
#include <vector>

class QSqlQuery;

namespace kelvane {

struct HistorySummary {
    qint64 runs = 0;
    qint64 totalMs = 0;
    // The fastest run of each kind that has runs, the kinds in their order:
    // a key run's speed and a text's are not the same measure.
    std::vector<std::pair<RunKind, double>> bestSpeeds;
    std::optional<double> latestSpeed; // of the run recorded last
    std::optional<RunKind> latestKind;
    std::optional<double> weekAccuracy; // mean over the runs of the last 7 days
};

// Which runs a view covers: started at or after `since` (all when unset),
// in the display style `style` (all when -1), of the kind `kind` (all when
// unset).
struct RunFilter {
    std::optional<QDateTime> since;
    int style = -1;
    std::optional<RunKind> kind;
};

// The Chinese drills' figures over the runs of a filter (history/
// drillreader.cpp).
struct DrillSummary {
    // A kind that keeps its items (runKindRow(kind).items), a row each in
    // the order of kRunKinds.
    struct Items {
        RunKind kind = RunKind::Radicals;
        qint64 runs = 0;
        ItemFigures together;             // every item's figures together
        std::vector<ItemFigures> weakest; // weakestItems, up to five
    };
    std::vector<Items> items;
    qint64 textRuns = 0;
    // The text runs' means (击键 and 码长 over the runs that counted them)
    // and their 回改 together.
    std::optional<double> textSpeed, textAccuracy, textKeysPerSecond, textKeysPerCharacter;
    qint64 textCorrections = 0;
    std::vector<WrongCharacterCount> wrongCharacters; // the most often first, up to five

    const Items* itemsOf(RunKind kind) const;
};

struct PressedInstead {
    KeyCode pressed = kNoKey;
    qint64 times = 0;
};

// Why a reader could not read all it was asked, the worst first found.
enum class ReadProblem {
    None,
    NotAFile,       // a FIFO, a folder, a device or a link: never opened
    CannotOpen,     // there, but SQLite could not open it
    Locked,         // another program holds it; nothing more is tried
    Damaged,        // SQLite found it damaged
    MissingColumns, // an older or foreign table: those values are left out
    ReadFailed,     // any other error of a query
};

class HistoryReader {
public:
    // Opens `path` read-only under a connection name of its own; a missing
    // file reads as an empty history. Only a regular file is opened: a FIFO
    // or a device could block the open for good.
    explicit HistoryReader(const QString& path);
    ~HistoryReader();
    HistoryReader(const HistoryReader&) = delete;
    HistoryReader& operator=(const HistoryReader&) = delete;

    bool isOpen() const { return m_open; }
    // What went wrong so far; once Locked, every later read returns nothing
    // at once (each would wait on the lock again).
    ReadProblem problem() const { return m_problem; }
    // One Chinese line saying what went wrong, or empty.
    QString problemText() const;

    HistorySummary summary(const QDateTime& now) const;
    // In the order they were recorded (by id), whatever their clock said,
    // every declared column of runs and text_runs read (a column the file
    // has not is missing, said once by problem()).
    std::vector<StoredRun> runs(const RunFilter& filter) const;
    // Summed per target over the runs of `filter`, by target code.
    std::vector<KeyFigures> keyFigures(const RunFilter& filter) const;
    // The keys pressed instead of each target, most often first.
    std::map<TargetCode, std::vector<PressedInstead>> pressedInstead(const RunFilter& filter) const;
    // The display styles that runs were recorded in: index and caption.
    std::vector<std::pair<int, QString>> styles() const;
    // The items' figures of the runs of `kind` (the radicals, the
    // characters) summed per item over the runs of `filter`, in item order.
    std::vector<ItemFigures> itemFigures(const RunFilter& filter, RunKind kind) const;
    DrillSummary drillSummary(const RunFilter& filter) const;

private:
    bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {}) const;
    // "r.<name>" when the runs table has that column, else NULL (and the
    // column is noted as missing).
    QString column(const char* name) const;
    const QStringList& runColumns() const;
    // Every declared column of runs and text_runs (runcolumns.h) for a
    // SELECT, in declared order; a column a later version added reads as its
    // default when the file is older, said nowhere (the store adds it when it
    // opens the file).
    QString allColumns() const;
    QString laterColumn(const char* name, const char* fallback) const;
    // The columns text_runs has in the file.
    const QStringList& textColumns() const;
    void note(ReadProblem problem, const QString& detail = {}) const;
    bool gaveUp() const { return !m_open || m_problem == ReadProblem::Locked; }
    // The filter's " WHERE ..." over runs r (or "") and its values.
    static QString whereClause(const RunFilter& filter, QVariantList* values);
    // Whether the file has the table (a file of an older version has not).
    bool hasTable(const char* name) const;

    QString m_connection;
    bool m_open = false;
    mutable ReadProblem m_problem = ReadProblem::None;
    mutable QString m_detail;
    mutable std::optional<QStringList> m_runColumns;
    mutable std::optional<QStringList> m_textColumns;
    mutable QStringList m_missing;
};

} // namespace kelvane

/*
 * Reads the run history's SQLite file through a Qt SQL connection of its own. The constructor
 * checks the path and opens the file. Every query then goes through run(), which returns false at
 * once when gaveUp() holds and otherwise sorts failures into one remembered ReadProblem that
 * problemText turns into a sentence. The column list of runs is read once, so columns missing from
 * an older file become NULL or a declared default instead of failing the query. Filters become a
 * WHERE clause plus positional values, shared by the queries on runs, key_stats and wrong_keys.
 */
#include "historywindow/historyreader.h"

#include "history/historytable.h"
#include "history/runcolumns.h"
#include "historystore/historystore.h"
#include "window/displaystyles.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

namespace kelvane {
namespace {

// Bridges QString to the shared std::string helper of the same name, which this local overload
// hides inside the namespace.
QString plainCaption(const QString& caption)
{
    return QString::fromStdString(kelvane::plainCaption(caption.toStdString()));
}

// SQLite's julianday() of a moment: the filters compare started_at (ISO
// 8601 with its UTC offset) by the moment it names, whatever offset it was
// written with.
double julianDay(const QDateTime& moment)
{
    // Milliseconds since the Unix epoch divided by a day's 86,400,000 ms, plus the epoch's Julian
    // day: the epoch itself gives 2440587.5, and noon of the next UTC day gives 2440589.0.
    return static_cast<double>(moment.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
}

// SQLite's primary result codes, as QSqlError::nativeErrorCode() gives them
// (extended codes keep these in their low byte).
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// Masks to the low byte so extended codes fall into their primary class: 517 & 0xff is 5, which is
// Locked. A code that is not numeric counts as a plain read failure.
ReadProblem problemOf(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok) {
        return ReadProblem::ReadFailed;
    }
    switch (code) {
    case kSqliteBusy:
    case kSqliteLocked:
        return ReadProblem::Locked;
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
        return ReadProblem::Damaged;
    default:
        return ReadProblem::ReadFailed;
    }
}

struct Where {
    QString clause; // "" or " WHERE ..."
    QVariantList values;
};

// The runs of a filter are found first, then their rows of key_stats or
// wrong_keys by the run's key (CROSS JOIN keeps SQLite to that order): a
// range of a week reads that week's rows only.
Where whereOf(const RunFilter& filter)
{
    // Terms are joined with AND, and values are appended in the same order as their placeholders.
    // A since date plus the Radicals kind gives " WHERE julianday(r.started_at) >= ? AND r.style =
    // ?" with [day, kRadicalStyle].
    QStringList terms;
    Where where;
    if (filter.since) {
        terms << QStringLiteral("julianday(r.started_at) >= ?");
        where.values << julianDay(*filter.since);
    }
    // A style and a kind can both apply; each adds its own term, so a style outside the kind
    // matches no run.
    if (filter.style >= 0) {
        terms << QStringLiteral("r.style = ?");
        where.values << filter.style;
    }
    if (filter.kind) {
        // The drills are one style each; the keys are every other style.
        switch (*filter.kind) {
        case RunKind::Keys:
            // Keys excludes all five drill styles, so it takes five placeholders, matched by the
            // five values pushed below.
            terms << QStringLiteral("r.style NOT IN (?, ?, ?, ?, ?)");
            where.values << kRadicalStyle << kCharacterStyle << kTextStyle << kShortCodeStyle
                         << kPhraseStyle;
            break;
        case RunKind::ShortCodes:
            terms << QStringLiteral("r.style = ?");
            where.values << kShortCodeStyle;
            break;
        case RunKind::Phrases:
            terms << QStringLiteral("r.style = ?");
            where.values << kPhraseStyle;
            break;
        case RunKind::Radicals:
            terms << QStringLiteral("r.style = ?");
            where.values << kRadicalStyle;
            break;
        case RunKind::Characters:
            terms << QStringLiteral("r.style = ?");
            where.values << kCharacterStyle;
            break;
        case RunKind::Text:
            terms << QStringLiteral("r.style = ?");
            where.values << kTextStyle;
            break;
        }
    }
    if (!terms.isEmpty()) {
        where.clause = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    }
    return where;
}

// NULL, as from AVG or MAX over no rows or from a column read as NULL, becomes an empty optional
// instead of 0.
std::optional<double> optionalReal(const QVariant& value)
{
    if (value.isNull()) {
        return std::nullopt;
    }
    return value.toDouble();
}

} // namespace

// A unique connection name per reader: Qt registers connections by name for the whole process, so
// several readers, for example one on a background thread, do not share one.
HistoryReader::HistoryReader(const QString& path)
    : m_connection(QStringLiteral("kelvane-history-window-") +
                   QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QFileInfo file(path);
    // No file at all, and not a dangling link either: an empty connection is still registered so
    // later lookups and the destructor's removeDatabase find the name, and no problem is noted
    // because the history is simply empty.
    if (!file.exists() && !file.isSymLink()) {
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        return; // nothing recorded yet
    }
    // Directories, other non-regular files and every symbolic link, dangling ones included, are
    // refused without being opened.
    if (!file.isFile() || file.isSymLink()) {
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        note(ReadProblem::NotAFile);
        return;
    }
    m_open = openHistoryForReading(m_connection, path);
    if (!m_open) {
        const QSqlError error = QSqlDatabase::database(m_connection, false).lastError();
        qCWarning(lcHistory).noquote() << path << error.text();
        note(ReadProblem::CannotOpen, error.databaseText());
    }
}

void HistoryReader::note(ReadProblem problem, const QString& detail) const
{
    // The first problem noted wins, except that Locked always replaces it so the wait-and-retry
    // sentence is shown; the members are written from const methods.
    if (m_problem == ReadProblem::None || problem == ReadProblem::Locked) {
        m_problem = problem;
        m_detail = detail;
    }
}

QString HistoryReader::problemText() const
{
    // The database's own text, when present, goes in full-width parentheses after the sentence.
    const QString detail = m_detail.isEmpty() ? QString() : QStringLiteral("（%1）").arg(m_detail);
    switch (m_problem) {
    case ReadProblem::None:
        return {};
    case ReadProblem::NotAFile:
        return QStringLiteral("成绩记录文件不是普通文件，无法读取。");
    case ReadProblem::CannotOpen:
        return QStringLiteral("无法打开成绩记录文件%1。").arg(detail);
    case ReadProblem::Locked:
        return QStringLiteral("成绩记录文件正被其他程序占用，暂时无法读取；稍后再打开本窗口即可。");
    case ReadProblem::Damaged:
        return QStringLiteral("成绩记录文件已损坏，下面只有能读出的部分。");
    case ReadProblem::MissingColumns: {
        QStringList missing = m_missing;
        missing.sort();
        return QStringLiteral("成绩记录文件缺少栏目 %1，这些数值无法显示。")
            .arg(missing.join(QStringLiteral("、")));
    }
    case ReadProblem::ReadFailed:
        return QStringLiteral("读取成绩记录文件时出错%1，下面只有能读出的部分。").arg(detail);
    }
    return {};
}

bool HistoryReader::run(QSqlQuery& query, const QString& sql, const QVariantList& values) const
{
    if (gaveUp()) {
        return false;
    }
    // Forward-only results avoid caching rows that are only read once. Values are bound
    // positionally in list order, so they must match the order of the ? marks.
    query.setForwardOnly(true);
    bool done = query.prepare(sql);
    if (done) {
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        done = query.exec();
    }
    if (!done) {
        qCWarning(lcHistory).noquote() << sql << query.lastError().text();
        note(problemOf(query.lastError()), query.lastError().databaseText());
    }
    return done;
}

const QStringList& HistoryReader::runColumns() const
{
    if (!m_runColumns) {
        // The cache is created before the query runs, so a failed read leaves an empty list that
        // is not retried.
        m_runColumns.emplace();
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (run(query, QStringLiteral("SELECT name FROM pragma_table_info('runs')"))) {
            while (query.next()) {
                m_runColumns->append(query.value(0).toString());
            }
        }
    }
    return *m_runColumns;
}

QString HistoryReader::column(const char* name) const
{
    const QString wanted = QLatin1String(name);
    // No table at all is the queries' own error, not a list of columns.
    if (runColumns().isEmpty() || runColumns().contains(wanted)) {
        return QStringLiteral("r.") + wanted;
    }
    // Each missing name is recorded once and the column reads as NULL, so the query still returns
    // the other columns.
    if (!m_missing.contains(wanted)) {
        m_missing << wanted;
        note(ReadProblem::MissingColumns);
    }
    return QStringLiteral("NULL");
}

QString HistoryReader::laterColumn(const char* name, const char* fallback) const
{
    // A column added by a later schema: when absent, its fallback SQL expression is used as is and
    // no problem is noted.
    return runColumns().contains(QLatin1String(name)) ? QStringLiteral("r.") + QLatin1String(name)
                                                      : QLatin1String(fallback);
}

QString HistoryReader::whereClause(const RunFilter& filter, QVariantList* values)
{
    Where where = whereOf(filter);
    *values = std::move(where.values);
    return where.clause;
}

HistoryReader::~HistoryReader()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

HistorySummary HistoryReader::summary(const QDateTime& now) const
{
    HistorySummary summary;
    if (gaveUp()) {
        return summary;
    }
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    const QString speed = column("speed");
    // COALESCE turns the SUM over an empty table into 0 instead of NULL; each of the three queries
    // fills its fields only if it succeeds, so a failure leaves the defaults.
    if (run(query, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(%1), 0), MAX(%2) FROM runs r")
                       .arg(column("run_ms"), speed)) &&
        query.next()) {
        summary.runs = query.value(0).toLongLong();
        summary.totalMs = query.value(1).toLongLong();
        summary.bestSpeed = optionalReal(query.value(2));
    }
    // The run recorded last, whatever the clock said when it began.
    if (run(query, QStringLiteral("SELECT %1 FROM runs r ORDER BY r.id DESC LIMIT 1").arg(speed)) &&
        query.next()) {
        summary.latestSpeed = optionalReal(query.value(0));
    }
    // Averages the runs started in the seven days before now, compared by julianday so differing
    // UTC offsets line up.
    if (run(query,
            QStringLiteral("SELECT AVG(%1) FROM runs r WHERE julianday(r.started_at) >= ?")
                .arg(column("accuracy")),
            {julianDay(now.addDays(-7))}) &&
        query.next()) {
        summary.weekAccuracy = optionalReal(query.value(0));
    }
    return summary;
}

std::vector<RunRow> HistoryReader::runs(const RunFilter& filter) const
{
    std::vector<RunRow> rows;
    if (gaveUp()) {
        return rows;
    }
    const Where where = whereOf(filter);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!run(query,
             QStringLiteral("SELECT %1 FROM runs r").arg(allColumns()) + where.clause +
                 QStringLiteral(" ORDER BY r.id"),
             where.values)) {
        return rows;
    }
    const QSqlRecord record = query.record();
    // Indexes are looked up once by the aliases allColumns gives, so the row loop reads by
    // position.
    const auto at = [&record](std::string_view name) {
        return record.indexOf(QLatin1String(name.data(), static_cast<qsizetype>(name.size())));
    };
    const int id = at(runColumnName("id"));
    const int started = at(runColumnName("started_at"));
    const int style = at(runColumnName("style"));
    const int styleCaption = at(runColumnName("style_caption"));
    const int level = at(runColumnName("level"));
    const int total = at(runColumnName("total"));
    const int count = at(runColumnName("count"));
    const int hits = at(runColumnName("hits"));
    const int accuracy = at(runColumnName("accuracy"));
    const int speed = at(runColumnName("speed"));
    const int runMs = at(runColumnName("run_ms"));
    const int endedBy = at(runColumnName("ended_by"));
    const int weakKeys = at(runColumnName("weak_keys"));
    // The texts that repeat from row to row (captions, levels, the panel's
    // values, ways of ending) are held once and shared by the rows: 100,000
    // runs hold a few thousand distinct ones, not half a million strings.
    QHash<QString, QString> captions;
    QHash<QString, QString> texts;
    // Returns the stored copy, so equal texts share one implicitly shared buffer across rows.
    const auto shared = [&texts](const QString& text) {
        const auto found = texts.constFind(text);
        return found != texts.constEnd() ? *found : *texts.insert(text, text);
    };
    while (query.next()) {
        RunRow row;
        row.id = query.value(id).toLongLong();
        row.started = QDateTime::fromString(query.value(started).toString(), Qt::ISODateWithMs);
        row.style = query.value(style).toInt();
        const QString caption = query.value(styleCaption).toString();
        // Each distinct raw caption is cleaned by plainCaption only once, and later rows reuse the
        // result.
        auto plain = captions.constFind(caption);
        if (plain == captions.constEnd()) {
            plain = captions.insert(caption, plainCaption(caption));
        }
        row.styleCaption = *plain;
        row.level = shared(query.value(level).toString());
        // Each value is read twice, as shared text for display and as a number for sorting; NULL
        // gives an empty text and 0.
        row.levelValue = query.value(level).toDouble();
        row.total = query.value(total).toDouble();
        row.hits = query.value(hits).toLongLong();
        // Numbers in the file, as the run handed them over; NULL (a missing
        // column) reads as nothing shown.
        row.accuracy = shared(query.value(accuracy).toString());
        row.speed = shared(query.value(speed).toString());
        row.accuracyValue = query.value(accuracy).toDouble();
        row.speedValue = query.value(speed).toDouble();
        row.runMs = query.value(runMs).toLongLong();
        row.typed = query.value(count).toDouble();
        row.endedBy = shared(query.value(endedBy).toString());
        row.weakKeys = query.value(weakKeys).toInt() != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<KeyFigures> HistoryReader::keyFigures(const RunFilter& filter) const
{
    std::vector<KeyFigures> figures;
    if (gaveUp()) {
        return figures;
    }
    const Where where = whereOf(filter);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Without a filter, key_stats is summed alone with no join; with one, runs are matched first
    // and the join is forced to run in that order.
    const QString from =
        where.clause.isEmpty()
            ? QStringLiteral(" FROM key_stats k")
            : QStringLiteral(" FROM runs r CROSS JOIN key_stats k ON k.run_id = r.id") +
                  where.clause;
    if (!run(query,
             QStringLiteral("SELECT k.target, SUM(k.shown), SUM(k.hits), SUM(k.misses), "
                            "SUM(k.reaction_ms_sum), SUM(k.reaction_count)") +
                 from + QStringLiteral(" GROUP BY k.target ORDER BY k.target"),
             where.values)) {
        return figures;
    }
    while (query.next()) {
        KeyFigures key;
        key.target = TargetCode{query.value(0).toInt()};
        key.shown = query.value(1).toLongLong();
        key.hits = query.value(2).toLongLong();
        key.misses = query.value(3).toLongLong();
        key.reactionMsSum = query.value(4).toLongLong();
        key.reactionCount = query.value(5).toLongLong();
        figures.push_back(key);
    }
    return figures;
}

std::map<TargetCode, std::vector<PressedInstead>>
HistoryReader::pressedInstead(const RunFilter& filter) const
{
    std::map<TargetCode, std::vector<PressedInstead>> pressed;
    if (gaveUp()) {
        return pressed;
    }
    const Where where = whereOf(filter);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    const QString from =
        where.clause.isEmpty()
            ? QStringLiteral(" FROM wrong_keys w")
            : QStringLiteral(" FROM runs r CROSS JOIN wrong_keys w ON w.run_id = r.id") +
                  where.clause;
    // Within each target the rows come most frequent first, ties by pressed key, so each vector is
    // already in the order the CSV writes.
    if (!run(query,
             QStringLiteral("SELECT w.target, w.pressed, SUM(w.times) AS n") + from +
                 QStringLiteral(" GROUP BY w.target, w.pressed ORDER BY w.target, n DESC, "
                                "w.pressed"),
             where.values)) {
        return pressed;
    }
    while (query.next()) {
        pressed[TargetCode{query.value(0).toInt()}].push_back(
            {KeyCode{query.value(1).toInt()}, query.value(2).toLongLong()});
    }
    return pressed;
}

// Lists every declared run column's CSV header in declaration order, including empty headers.
QStringList HistoryReader::exportColumns()
{
    QStringList headers;
    for (const RunColumn& column : kRunColumns) {
        headers << QString::fromUtf8(column.csvHeader.data(),
                                     static_cast<qsizetype>(column.csvHeader.size()));
    }
    return headers;
}

QString HistoryReader::allColumns() const
{
    QStringList columns;
    for (const RunColumn& column : kRunColumns) {
        const std::string name(column.name);
        QString value;
        // Key columns are read as they are. Columns from a later schema take their declared
        // default when absent; the rest become NULL when missing. Each is given its own name as an
        // alias, so position i matches kRunColumns[i].
        if (column.kind == ColumnKind::Key) {
            value = QStringLiteral("r.") + QString::fromStdString(name);
        } else if (column.since > 1) {
            value = laterColumn(name.c_str(), std::string(column.laterDefault).c_str());
        } else {
            value = this->column(name.c_str());
        }
        columns << value + QStringLiteral(" AS ") + QString::fromStdString(name);
    }
    return columns.join(QStringLiteral(", "));
}

std::vector<QStringList> HistoryReader::exportedRuns() const
{
    std::vector<QStringList> rows;
    if (gaveUp()) {
        return rows;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!run(query, QStringLiteral("SELECT %1 FROM runs r ORDER BY r.id").arg(allColumns()))) {
        return rows;
    }
    while (query.next()) {
        QStringList row;
        for (std::size_t i = 0; i < kRunColumns.size(); ++i) {
            const QVariant value = query.value(static_cast<int>(i));
            // Flag columns read as 是 or empty; other values are written as trimmed text.
            if (kRunColumns[i].kind == ColumnKind::Flag) {
                row << (value.toInt() != 0 ? QStringLiteral("是") : QString());
            } else {
                row << value.toString().trimmed();
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::pair<int, QString>> HistoryReader::styles() const
{
    std::vector<std::pair<int, QString>> styles;
    if (gaveUp()) {
        return styles;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The caption of the latest run in each style.
    if (!run(query, QStringLiteral("SELECT r.style, r.style_caption, MAX(r.id) FROM runs r "
                                   "GROUP BY r.style ORDER BY r.style"))) {
        return styles;
    }
    while (query.next()) {
        styles.emplace_back(query.value(0).toInt(), plainCaption(query.value(1).toString()));
    }
    return styles;
}

} // namespace kelvane

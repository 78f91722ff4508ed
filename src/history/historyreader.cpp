/*
 * Reads the run history database through a Qt SQL connection of its own. The constructor opens
 * that connection, each query method returns an empty result when it is not open or a query fails,
 * and the destructor closes and removes it. The filtered queries share whereOf, which builds one
 * WHERE clause whose positional values are bound in the same order. keyFigures and pressedInstead
 * join in runs only when a filter is set. Speed and accuracy are stored as the panel's text and
 * turned into numbers in SQL.
 */
#include "history/historyreader.h"

#include "history/historystore.h"
#include "history/historytable.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace kelvane {
namespace {

QString plainCaption(const QString& caption)
{
    // Converts through UTF-8 both ways to reach the std::string plainCaption of the kelvane
    // namespace.
    return QString::fromStdString(kelvane::plainCaption(caption.toStdString()));
}

// SQLite's julianday() of a moment: the filters compare started_at (ISO
// 8601 with its UTC offset) by the moment it names, whatever offset it was
// written with.
double julianDay(const QDateTime& moment)
{
    // There are 86400000 ms in a day, and the Unix epoch falls at Julian day 2440587.5, so a
    // moment at the epoch gives exactly 2440587.5.
    return static_cast<double>(moment.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
}

// A number as the panel showed it ("  95", "12.5", maybe blank): SQLite's
// CAST reads the leading number; a blank reads as none.
constexpr auto kSpeedValue = "CAST(NULLIF(TRIM(r.speed), '') AS REAL)";
constexpr auto kAccuracyValue = "CAST(NULLIF(TRIM(r.accuracy), '') AS REAL)";

struct Where {
    QString clause; // "" or " WHERE ..."
    QVariantList values;
};

// The runs of a filter are found first, then their rows of key_stats or
// wrong_keys by the run's key (CROSS JOIN keeps SQLite to that order): a
// range of a week reads that week's rows only.
Where whereOf(const RunFilter& filter)
{
    // Terms are joined by AND in a fixed order (since, then style), and their values are appended
    // in that same order, because they are bound by position.
    QStringList terms;
    Where where;
    if (filter.since) {
        terms << QStringLiteral("julianday(r.started_at) >= ?");
        where.values << julianDay(*filter.since);
    }
    // A negative style means any style.
    if (filter.style >= 0) {
        terms << QStringLiteral("r.style = ?");
        where.values << filter.style;
    }
    // With neither filter, the clause stays empty, and callers test for that to skip the join.
    if (!terms.isEmpty()) {
        where.clause = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    }
    return where;
}

bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {})
{
    // Rows are read once, front to back.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        return false;
    }
    for (const QVariant& value : values) {
        // Values fill the ? markers in the order they are added.
        query.addBindValue(value);
    }
    return query.exec();
}

std::optional<double> optionalReal(const QVariant& value)
{
    // SQL NULL, as from MAX or AVG over no rows or over only blank values, becomes none rather
    // than 0.
    if (value.isNull()) {
        return std::nullopt;
    }
    return value.toDouble();
}

} // namespace

HistoryReader::HistoryReader(const QString& path)
    : m_connection(QStringLiteral("kelvane-history-window-") +
                   QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_open = openHistoryForReading(m_connection, path);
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
    if (!m_open) {
        return summary;
    }
    // The false argument stops this lookup from opening the connection again.
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (run(query,
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(r.run_ms), 0), MAX(%1) FROM runs r")
                .arg(QLatin1String(kSpeedValue))) &&
        query.next()) {
        // COUNT and COALESCE give 0 runs and 0 ms for an empty table, while the best speed stays
        // none.
        summary.runs = query.value(0).toLongLong();
        summary.totalMs = query.value(1).toLongLong();
        summary.bestSpeed = optionalReal(query.value(2));
    }
    // The latest run is chosen by the moment it started, with the higher id breaking ties.
    if (run(query, QStringLiteral("SELECT %1 FROM runs r ORDER BY julianday(r.started_at) DESC, "
                                  "r.id DESC LIMIT 1")
                       .arg(QLatin1String(kSpeedValue))) &&
        query.next()) {
        summary.latestSpeed = optionalReal(query.value(0));
    }
    // Covers the seven days before `now`; runs with a blank accuracy are NULL and are left out of
    // the average.
    if (run(query,
            QStringLiteral("SELECT AVG(%1) FROM runs r WHERE julianday(r.started_at) >= ?")
                .arg(QLatin1String(kAccuracyValue)),
            {julianDay(now.addDays(-7))}) &&
        query.next()) {
        summary.weekAccuracy = optionalReal(query.value(0));
    }
    return summary;
}

std::vector<RunRow> HistoryReader::runs(const RunFilter& filter) const
{
    std::vector<RunRow> rows;
    if (!m_open) {
        return rows;
    }
    const Where where = whereOf(filter);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!run(query,
             QStringLiteral("SELECT r.id, r.started_at, r.style, r.style_caption, r.level, "
                            "r.total, r.hits, r.accuracy, r.speed, %1, %2, r.run_ms FROM runs r")
                     .arg(QLatin1String(kAccuracyValue), QLatin1String(kSpeedValue)) +
                 where.clause,
             where.values)) {
        return rows;
    }
    while (query.next()) {
        RunRow row;
        row.id = query.value(0).toLongLong();
        // A started_at that does not parse as ISO 8601 with milliseconds gives an invalid
        // QDateTime.
        row.started =
            QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
        row.style = query.value(2).toInt();
        row.styleCaption = plainCaption(query.value(3).toString());
        row.level = query.value(4).toString();
        row.total = query.value(5).toLongLong();
        row.hits = query.value(6).toLongLong();
        row.accuracy = query.value(7).toString().trimmed();
        row.speed = query.value(8).toString().trimmed();
        // A NULL here, from a blank speed or accuracy, reads as 0.
        row.accuracyValue = query.value(9).toDouble();
        row.speedValue = query.value(10).toDouble();
        row.runMs = query.value(11).toLongLong();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<KeyFigures> HistoryReader::keyFigures(const RunFilter& filter) const
{
    std::vector<KeyFigures> figures;
    if (!m_open) {
        return figures;
    }
    const Where where = whereOf(filter);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Without a filter, key_stats is read on its own; with one, the matching runs are found first
    // and their rows are fetched by run id.
    const QString from = where.clause.isEmpty()
                             ? QStringLiteral(" FROM key_stats k")
                             : QStringLiteral(" FROM runs r CROSS JOIN key_stats k ON k.run_id = r.id") +
                                   where.clause;
    // Rows are summed per target over the selected runs and come back in ascending target order.
    if (!run(query,
             QStringLiteral("SELECT k.target, SUM(k.shown), SUM(k.hits), SUM(k.misses), "
                            "SUM(k.reaction_ms_sum), SUM(k.reaction_count)") +
                 from + QStringLiteral(" GROUP BY k.target ORDER BY k.target"),
             where.values)) {
        return figures;
    }
    while (query.next()) {
        KeyFigures key;
        key.target = query.value(0).toInt();
        key.shown = query.value(1).toLongLong();
        key.hits = query.value(2).toLongLong();
        key.misses = query.value(3).toLongLong();
        key.reactionMsSum = query.value(4).toLongLong();
        key.reactionCount = query.value(5).toLongLong();
        figures.push_back(key);
    }
    return figures;
}

std::map<int, std::vector<PressedInstead>> HistoryReader::pressedInstead(
    const RunFilter& filter) const
{
    std::map<int, std::vector<PressedInstead>> pressed;
    if (!m_open) {
        return pressed;
    }
    const Where where = whereOf(filter);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    const QString from = where.clause.isEmpty()
                             ? QStringLiteral(" FROM wrong_keys w")
                             : QStringLiteral(" FROM runs r CROSS JOIN wrong_keys w ON w.run_id = r.id") +
                                   where.clause;
    // Within each target, pressed keys come back with the most times first, then by pressed code,
    // so each vector keeps that order.
    if (!run(query,
             QStringLiteral("SELECT w.target, w.pressed, SUM(w.times) AS n") + from +
                 QStringLiteral(" GROUP BY w.target, w.pressed ORDER BY w.target, n DESC, "
                                "w.pressed"),
             where.values)) {
        return pressed;
    }
    while (query.next()) {
        // operator[] creates a target's vector on its first row.
        pressed[query.value(0).toInt()].push_back(
            {query.value(1).toInt(), query.value(2).toLongLong()});
    }
    return pressed;
}

QStringList HistoryReader::exportColumns()
{
    // The 13 headers match, in order, the columns exportedRuns selects.
    return {QStringLiteral("编号"),   QStringLiteral("开始时间"), QStringLiteral("结束时间"),
            QStringLiteral("结束方式"), QStringLiteral("风格序号"), QStringLiteral("风格"),
            QStringLiteral("级别"),   QStringLiteral("总数"),     QStringLiteral("已打"),
            QStringLiteral("击中"),   QStringLiteral("正确率"),   QStringLiteral("速度"),
            QStringLiteral("用时（毫秒）")};
}

std::vector<QStringList> HistoryReader::exportedRuns() const
{
    std::vector<QStringList> rows;
    if (!m_open) {
        return rows;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!run(query, QStringLiteral("SELECT r.id, r.started_at, r.ended_at, r.ended_by, r.style, "
                                   "r.style_caption, r.level, r.total, r.count, r.hits, "
                                   "r.accuracy, r.speed, r.run_ms FROM runs r "
                                   "ORDER BY julianday(r.started_at), r.id"))) {
        return rows;
    }
    // The number of values read per row comes from the header list, so the headers and the SELECT
    // must keep the same length and order.
    const int columns = static_cast<int>(exportColumns().size());
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < columns; ++i) {
            // Every value is exported as trimmed text; a NULL becomes an empty string.
            row << query.value(i).toString().trimmed();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::pair<int, QString>> HistoryReader::styles() const
{
    std::vector<std::pair<int, QString>> styles;
    if (!m_open) {
        return styles;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The caption of the latest run in each style.
    if (!run(query, QStringLiteral("SELECT r.style, r.style_caption, MAX(r.id) FROM runs r "
                                   "GROUP BY r.style ORDER BY r.style"))) {
        return styles;
    }
    while (query.next()) {
        // Styles come back in ascending style number, one entry per style that has a run.
        styles.emplace_back(query.value(0).toInt(), plainCaption(query.value(1).toString()));
    }
    return styles;
}

} // namespace kelvane

/*
 * Writes one run's drill figures into item_stats, text_runs and wrong_characters, and turns them
 * into and back from the JSON member kept in the pending file. insertDrillFigures prepares each
 * INSERT once and binds it again for every row through execute. It stops at the first row that
 * fails and leaves the rows already written to the caller's transaction. drillToJson stores each
 * item and each wrong character as a positional array, so drillFromJson relies on that order and
 * length and skips any entry of another shape.
 */
#include "historystore/drillstore.h"

#include <QJsonArray>
#include <QSqlQuery>

namespace kelvane {
namespace {

// An absent figure binds as a NULL double rather than being left out, so the placeholders of the
// INSERT keep their fixed order.
QVariant optional(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

QJsonValue optionalJson(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Only a JSON number gives a value: null, a string or a missing key all read as no figure.
std::optional<double> optionalFrom(const QJsonValue& value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// Binds `values` in the order of the statement's question marks and runs it. On failure the
// query's error is copied into `error`, which must not be null, and false is returned.
bool execute(QSqlQuery& query, const QVariantList& values, QSqlError* error)
{
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        *error = query.lastError();
        return false;
    }
    return true;
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

bool insertDrillFigures(QSqlDatabase& db, const QVariant& runId, const DrillFigures& drill,
                        QSqlError* error)
{
    // With no items, no item_stats statement is prepared at all.
    if (!drill.items.empty()) {
        QSqlQuery item(db);
        item.prepare(QStringLiteral("INSERT INTO item_stats (run_id, item, shown, right, wrong,"
                                    " answer_ms_sum, answer_count) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // Every item row goes through the same prepared statement. The first failure returns
        // false, with the earlier rows already inserted and left for the caller's transaction.
        for (const ItemFigures& f : drill.items) {
            if (!execute(
                    item,
                    {runId, text(f.item), f.shown, f.right, f.wrong, f.answerMsSum, f.answerCount},
                    error)) {
                return false;
            }
        }
    }
    // A run without text-drill figures ends here, with no text_runs or wrong_characters rows.
    if (!drill.text) {
        return true;
    }
    const TextRunFigures& t = *drill.text;
    QSqlQuery run(db);
    run.prepare(QStringLiteral(
        "INSERT INTO text_runs (run_id, speed, accuracy, keys_per_second, keys_per_character,"
        " corrections, typed, right) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Speed, accuracy and the two key rates may be absent and then go in as NULL. The three counts
    // are always bound.
    if (!execute(run,
                 {runId, optional(t.speed), optional(t.accuracy), optional(t.keysPerSecond),
                  optional(t.keysPerCharacter), t.corrections, t.typed, t.right},
                 error)) {
        return false;
    }
    QSqlQuery wrong(db);
    wrong.prepare(QStringLiteral(
        "INSERT INTO wrong_characters (run_id, expected, typed, times) VALUES (?, ?, ?, ?)"));
    for (const WrongCharacterCount& w : t.wrongCharacters) {
        if (!execute(wrong, {runId, text(w.expected), text(w.typed), w.times}, error)) {
            return false;
        }
    }
    return true;
}

QJsonObject drillToJson(const DrillFigures& drill)
{
    QJsonObject object;
    QJsonArray items;
    for (const ItemFigures& f : drill.items) {
        // Each item becomes [item, shown, right, wrong, answer_ms_sum, answer_count]. The counts
        // are stored as doubles because JSON holds numbers as doubles.
        items.append(QJsonArray{text(f.item), static_cast<double>(f.shown),
                                static_cast<double>(f.right), static_cast<double>(f.wrong),
                                static_cast<double>(f.answerMsSum),
                                static_cast<double>(f.answerCount)});
    }
    // "items" is always written, as an empty array when there are no items.
    object.insert(QStringLiteral("items"), items);
    // "text" appears only when the run has text-drill figures. drillFromJson reads its absence as
    // no text figures.
    if (drill.text) {
        const TextRunFigures& t = *drill.text;
        QJsonArray wrong;
        for (const WrongCharacterCount& w : t.wrongCharacters) {
            wrong.append(QJsonArray{text(w.expected), text(w.typed), static_cast<double>(w.times)});
        }
        object.insert(QStringLiteral("text"),
                      QJsonObject{
                          {QStringLiteral("speed"), optionalJson(t.speed)},
                          {QStringLiteral("accuracy"), optionalJson(t.accuracy)},
                          {QStringLiteral("keys_per_second"), optionalJson(t.keysPerSecond)},
                          {QStringLiteral("keys_per_character"), optionalJson(t.keysPerCharacter)},
                          {QStringLiteral("corrections"), static_cast<double>(t.corrections)},
                          {QStringLiteral("typed"), static_cast<double>(t.typed)},
                          {QStringLiteral("right"), static_cast<double>(t.right)},
                          {QStringLiteral("wrong_characters"), wrong},
                      });
    }
    return object;
}

DrillFigures drillFromJson(const QJsonValue& value)
{
    DrillFigures drill;
    const QJsonObject object = value.toObject();
    for (const QJsonValue& entry : object.value(QStringLiteral("items")).toArray()) {
        const QJsonArray f = entry.toArray();
        // An entry that is not a six-element array led by a string is skipped, so a four-element
        // entry from a malformed file is dropped rather than half read.
        if (f.size() != 6 || !f.at(0).isString()) {
            continue;
        }
        // A count that is not a whole number, or not a number at all, reads as 0 through
        // toInteger.
        drill.items.push_back({f.at(0).toString().toStdString(), f.at(1).toInteger(),
                               f.at(2).toInteger(), f.at(3).toInteger(), f.at(4).toInteger(),
                               f.at(5).toInteger()});
    }
    const QJsonValue textValue = object.value(QStringLiteral("text"));
    if (textValue.isObject()) {
        const QJsonObject t = textValue.toObject();
        TextRunFigures figures;
        figures.speed = optionalFrom(t.value(QStringLiteral("speed")));
        figures.accuracy = optionalFrom(t.value(QStringLiteral("accuracy")));
        figures.keysPerSecond = optionalFrom(t.value(QStringLiteral("keys_per_second")));
        figures.keysPerCharacter = optionalFrom(t.value(QStringLiteral("keys_per_character")));
        // A missing or non-integer count reads as 0.
        figures.corrections = t.value(QStringLiteral("corrections")).toInteger();
        figures.typed = t.value(QStringLiteral("typed")).toInteger();
        figures.right = t.value(QStringLiteral("right")).toInteger();
        for (const QJsonValue& entry : t.value(QStringLiteral("wrong_characters")).toArray()) {
            const QJsonArray w = entry.toArray();
            // Only the two strings are checked. A malformed third element reads as 0 times.
            if (w.size() == 3 && w.at(0).isString() && w.at(1).isString()) {
                figures.wrongCharacters.push_back({w.at(0).toString().toStdString(),
                                                   w.at(1).toString().toStdString(),
                                                   w.at(2).toInteger()});
            }
        }
        drill.text = std::move(figures);
    }
    return drill;
}

} // namespace kelvane

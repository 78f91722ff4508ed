/*
 * Converts finished runs to and from JSON objects and reads the pending file back into a
 * PendingFile. runToJson writes each target's counts and wrong-key pairs, every kRunColumns column
 * that has a getter, and the drill. pendingBytes wraps such objects with the version. runFromJson
 * reverses runToJson, setting each column that has a setter. readPendingFile tells a missing,
 * newer, damaged or whole file apart, and it still keeps every run it could read.
 */
#include "historystore/pendingfile.h"

#include "history/runcolumns.h"
#include "historystore/drillstore.h"
#include "historystore/historyfiles.h"
#include "platform/files.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace kelvane {
namespace {

// The pending file is read up to this size; a few thousand runs.
constexpr qint64 kMaxPendingBytes = 64 * 1024 * 1024;

// Whole numbers go out as doubles because JSON has one number type; valueOf turns them back
// according to the column's kind.
QJsonValue jsonOf(const ColumnValue& value)
{
    if (const auto* whole = std::get_if<long long>(&value)) {
        return static_cast<double>(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    return QString::fromStdString(std::get<std::string>(value));
}

// Text columns read as strings and Number columns as doubles; every other kind reads as a 64-bit
// integer. A mistyped field yields Qt's default, an empty string or 0.
ColumnValue valueOf(const QJsonValue& value, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
        return value.toString().toStdString();
    case ColumnKind::Number:
        return value.toDouble();
    default:
        return static_cast<long long>(value.toInteger());
    }
}

} // namespace

QJsonObject runToJson(const RunRecord& run)
{
    QJsonArray targets;
    for (const TargetFigures& target : run.targets) {
        QJsonArray wrong;
        // Each wrong key is kept as a two-element array [pressed, times], the shape runFromJson
        // reads back.
        for (const auto& [pressed, times] : target.wrongKeys) {
            wrong.append(QJsonArray{number(pressed), static_cast<double>(times)});
        }
        targets.append(QJsonObject{
            {QStringLiteral("target"), number(target.target)},
            {QStringLiteral("shown"), static_cast<double>(target.shown)},
            {QStringLiteral("hits"), static_cast<double>(target.hits)},
            {QStringLiteral("misses"), static_cast<double>(target.misses)},
            {QStringLiteral("reaction_ms_sum"), static_cast<double>(target.reactionMsSum)},
            {QStringLiteral("reaction_count"), static_cast<double>(target.reactionCount)},
            {QStringLiteral("wrong_keys"), wrong},
        });
    }
    QJsonObject object{{QStringLiteral("targets"), targets}};
    for (const RunColumn& column : kRunColumns) {
        if (column.get != nullptr) {
            object.insert(QLatin1String(column.name), jsonOf(column.get(run)));
        }
    }
    object.insert(QStringLiteral("drill"), drillToJson(run.drill));
    return object;
}

std::optional<RunRecord> runFromJson(const QJsonValue& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const std::optional<RunEnd> end =
        runEndFromName(object.value(QStringLiteral("ended_by")).toString().toStdString());
    // A run is taken only with a known ended_by name, a string started_at and a targets array; any
    // other column that is absent stays at its default.
    if (!end || !object.value(QStringLiteral("started_at")).isString() ||
        !object.value(QStringLiteral("targets")).isArray()) {
        return std::nullopt;
    }
    RunRecord run;
    for (const RunColumn& column : kRunColumns) {
        const QJsonValue field = object.value(QLatin1String(column.name));
        if (column.set != nullptr &&
            !field.isUndefined()) { // an older file's run lacks the later ones
            column.set(run, valueOf(field, column.kind));
        }
    }
    for (const QJsonValue& item : object.value(QStringLiteral("targets")).toArray()) {
        // A target entry that is not an object, or that lacks a field, reads the missing counts as
        // 0 rather than refusing the run.
        const QJsonObject t = item.toObject();
        TargetFigures target;
        target.target = TargetCode{t.value(QStringLiteral("target")).toInt()};
        target.shown = t.value(QStringLiteral("shown")).toInteger();
        target.hits = t.value(QStringLiteral("hits")).toInteger();
        target.misses = t.value(QStringLiteral("misses")).toInteger();
        target.reactionMsSum = t.value(QStringLiteral("reaction_ms_sum")).toInteger();
        target.reactionCount = t.value(QStringLiteral("reaction_count")).toInteger();
        for (const QJsonValue& pair : t.value(QStringLiteral("wrong_keys")).toArray()) {
            const QJsonArray wrong = pair.toArray();
            // When one target repeats a pressed key, the last pair's count wins, since the map
            // entry is overwritten.
            target.wrongKeys[KeyCode{wrong.at(0).toInt()}] = wrong.at(1).toInteger();
        }
        run.targets.push_back(std::move(target));
    }
    run.drill = drillFromJson(object.value(QStringLiteral("drill")));
    return run;
}

QByteArray pendingBytes(const QJsonArray& runs)
{
    // Compact: a backlog of thousands of runs is written and read again
    // whole, and no one reads it but the program.
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), kPendingVersion},
                                     {QStringLiteral("runs"), runs}})
        .toJson(QJsonDocument::Compact);
}

PendingFile readPendingFile(const QString& path)
{
    PendingFile file;
    // With no regular file at the path, the result is state None, version 0 and no runs.
    if (kindOf(path) != Kind::Regular) {
        return file;
    }
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaxPendingBytes);
    QJsonParseError error;
    // A read that fails or exceeds kMaxPendingBytes gives no bytes. Parsing an empty array then
    // fails, so the file ends Damaged with no runs.
    const QJsonDocument document = QJsonDocument::fromJson(bytes ? *bytes : QByteArray(), &error);
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QStringLiteral("version"));
    // A file without "version" counts as 1. A non-integer version becomes -1, which fails the
    // version >= 1 test below and makes the file Damaged.
    file.version = version.isUndefined() ? 1 : version.toInt(-1);
    // A parsed file of a later version is returned with no runs; for example, {"version": 2,
    // "runs": [...]} gives Newer even if its runs would parse.
    if (bytes && error.error == QJsonParseError::NoError && document.isObject() &&
        file.version > kPendingVersion) {
        file.state = PendingFile::State::Newer;
        return file;
    }
    bool whole = bytes && error.error == QJsonParseError::NoError && document.isObject() &&
                 file.version >= 1;
    // The loop goes on past a bad run so every readable run is still collected: runs [good, bad,
    // good] yield both good ones and the state Damaged.
    for (const QJsonValue& item : object.value(QStringLiteral("runs")).toArray()) {
        std::optional<RunRecord> run = runFromJson(item);
        whole = whole && run.has_value();
        if (run) {
            file.runs.push_back(std::move(*run));
        }
    }
    file.state = whole ? PendingFile::State::Read : PendingFile::State::Damaged;
    return file;
}

} // namespace kelvane

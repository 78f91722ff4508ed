#pragma once
// The Chinese drills' figures in the history file (docs/history.md, version
// 3): item_stats for the radicals and characters of the Wubi drills,
// text_runs and wrong_characters for the text drill. Used by the store on
// its own thread.

#include "history/runrecord.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>
#include <vector>

namespace kelvane {

// Writes the rows of one run `runId` inside the caller's transaction; false,
// with `error` set, when a row could not be written.
bool insertDrillFigures(QSqlDatabase& db, const QVariant& runId, const DrillFigures& drill,
                        QSqlError* error);

// The pending file's "drill" member of a run, and back; anything missing
// or malformed reads as no figures.
QJsonObject drillToJson(const DrillFigures& drill);
DrillFigures drillFromJson(const QJsonValue& value);

} // namespace kelvane

#pragma once
// The Chinese drills' figures in the history file (docs/history.md, version
// 3 on): item_stats for the radicals and characters of the Wubi drills,
// text_runs and wrong_characters for the text drill, each written as its
// columns are declared (history/runcolumns.h). Used by the store on its own
// thread.

#include "history/runrecord.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

namespace kelvane {

// Writes the drill rows of `run`, whose id is `runId`, inside the caller's
// transaction; false, with `error` set, when a row could not be written.
bool insertDrillFigures(QSqlDatabase& db, const QVariant& runId, const RunRecord& run,
                        QSqlError* error);

// The pending file's "drill" member of a run, and back into `run`; anything
// missing or malformed reads as no figures.
QJsonObject drillToJson(const RunRecord& run);
void drillFromJson(const QJsonValue& value, RunRecord* run);

} // namespace kelvane

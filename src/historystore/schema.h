#pragma once
// The history file's schema as a list of steps: step n takes a file of
// PRAGMA user_version n to n + 1 (docs/history.md, "Versions and
// migrations"). A released step is never changed; a new version adds one.

#include <QString>
#include <vector>

class QSqlDatabase;

namespace kelvane {

// The schema version this program writes (PRAGMA user_version).
inline constexpr int kHistorySchemaVersion = 3;

// The statements of step `step`, the declared tables' own first.
std::vector<QString> migrationStep(int step);

// Whether each table of this program's schema is in `file` as the steps up
// to `version` make it (none of them at version 0); tables of anyone
// else's are left out. `scratch` names an in-memory connection made and
// removed for the comparison.
bool tablesMatch(const QSqlDatabase& file, int version, const QString& scratch);

} // namespace kelvane

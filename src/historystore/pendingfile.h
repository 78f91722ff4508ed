#pragma once
// The pending file, history.sqlite.pending: the runs finished but not yet in
// the history, kept beside it for the next start (docs/history.md, "The
// pending file"). JSON: {"version": 1, "runs": [run, ...]}, each run with
// the runs table's declared columns, its targets and its drill's figures.

#include "history/runrecord.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

namespace kelvane {

// The version this program writes. A file without one was written before
// files had one, and reads as version 1; a file of a later version comes
// from a newer program, which may keep more than this one knows: it is
// left as it is.
inline constexpr int kPendingVersion = 1;

QJsonObject runToJson(const RunRecord& run);
// None when the value is not a run this program can take.
std::optional<RunRecord> runFromJson(const QJsonValue& value);

// The whole file for `runs`, each made by runToJson.
QByteArray pendingBytes(const QJsonArray& runs);

struct PendingFile {
    enum class State {
        None,    // no regular file there
        Read,    // read whole
        Damaged, // not readable as runs: the runs that could be read are in `runs`
        Newer,   // a newer program's: not read at all
    };
    State state = State::None;
    int version = 0;
    std::vector<RunRecord> runs;
};
// Reads the file at `path` (up to a size no sound one reaches).
PendingFile readPendingFile(const QString& path);

} // namespace kelvane

#pragma once
// The program's own small files: read without ever blocking, replaced without
// ever leaving half a file where that can be helped.

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvane {

// How a read shows in the file's access time.
enum class ReadTrace {
    Noted,
    // A look ahead of the real read: the access time is left alone where the
    // system allows it (the file's owner), so that it keeps marking the read
    // that counts.
    Unnoted,
};

// At most `maxBytes` of the regular file at `path` (links followed); nullopt
// when there is none. A FIFO, a folder or a device standing there reads as
// missing and is never waited on.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes,
                                          ReadTrace trace = ReadTrace::Noted);

// True when `path` names a regular file (links followed).
bool isRegularFile(const QString& path);

// Replaces the file at `path` with `bytes`: written beside it and renamed over
// it, so that a crash leaves the old file or the new one, and the folder is
// synced so the new name outlasts a power loss. Only where nothing can be
// made beside it (a folder the user may not write to) is an existing,
// writable regular file written in place: the new bytes over the old, then
// cut to their length, so that it is never empty or short on the way. A
// FIFO, a device or a folder in the file's place is left alone. False when
// nothing was written.
bool saveFile(const QString& path, const QByteArray& bytes);

// Removes the temporary files that saves of `path` cut short by a kill left
// beside it: regular files named like it plus "." and six letters or digits.
void removeLeftoverSaves(const QString& path);

} // namespace kelvane

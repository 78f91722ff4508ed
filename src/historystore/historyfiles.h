#pragma once
// Care of the history's files beside one another: what stands at a path (a
// link counted as itself), who may write it, SQLite's journal files, names
// for a file set aside, renames that never copy, and why a file cannot be
// written as the files and their folder tell it. Used on the store's
// thread and by the readers' door (openHistoryForReading).

#include <QByteArray>
#include <QString>
#include <array>

#include <unistd.h>

class QSqlError;

namespace kelvane {

// SQLite's primary result codes as QSqlError::nativeErrorCode() gives them
// (the extended codes keep these in their low byte).
inline constexpr int kSqliteBusy = 5;
inline constexpr int kSqliteLocked = 6;
inline constexpr int kSqliteReadOnly = 8;
inline constexpr int kSqliteCorrupt = 11;
inline constexpr int kSqliteFull = 13;
inline constexpr int kSqliteNotADatabase = 26;
inline constexpr int kSqliteReadOnlyDirectory = kSqliteReadOnly | (6 << 8);

// The files SQLite keeps beside the history while it is open.
inline constexpr std::array<const char*, 3> kJournals = {"-wal", "-shm", "-journal"};

int sqliteCode(const QSqlError& error);
bool isDamageError(const QSqlError& error);

QByteArray native(const QString& path);

enum class Kind { Missing, Regular, Other };

// What stands at `path`, a link counted as itself, never as its target.
Kind kindOf(const QString& path);

// Whether this thread may write `path`: checked as the file system would
// (the effective and file-system identity), not the real user's.
bool mayWrite(const QString& path, int how = W_OK);

// A journal file beside the history that is no regular file: a link could
// lead a write out of the data folder.
bool strangeJournal(const QString& path);

// A regular file with something in it.
bool hasContent(const QString& path);

// A regular file, not empty, that does not start as SQLite's files do.
bool isForeignFile(const QString& path);

// `base` + "." + `what` + "-<yyyyMMdd-HHmmss>", numbered where that is taken
// (with any of the journals' suffixes too).
QString freeAsideName(const QString& base, const char* what);

// Never Qt's rename, which copies where renaming fails.
bool renameFile(const QString& from, const QString& to);

// Gives `from` the name `to` unless something has that name already.
bool renameNoReplace(const QString& from, const QString& to);

// A file and its journals, where they are regular files.
void removeWithJournals(const QString& path);

// The fresh files ("<history>.new-<letters>") a kill left beside `path`.
void removeLeftoverFreshFiles(const QString& path);

// Syncs the folder of `path`: a new name there outlasts a power loss.
void syncFolderOf(const QString& path);

// A -wal or -shm left read-only by an older reader (they take the file's
// mode when made) would keep a writable file from ever being written: given
// the file's mode again where they are this user's.
void mendJournals(const QString& path);

// Moves the file at `path` and its journal files aside as they are, under
// `aside` (the journals with their suffixes): the journals first, as a -wal
// left beside a fresh file would be played into it. All or nothing: false,
// with everything back in place, when a rename failed.
bool moveWithJournals(const QString& path, const QString& aside);

// Moves `path`'s -wal and -shm alone to `aside` + "-wal" and "-shm"; all or
// nothing as above.
bool moveWalAside(const QString& path, const QString& aside);

// What keeps `path` from being written, as its files and folder tell it.
enum class FilesFailure { None, NotRegularFile, ReadOnlyFile, ReadOnlyFolder, DiskFull };
FilesFailure failureOfFiles(const QString& path);

} // namespace kelvane

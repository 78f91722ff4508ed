/*
 * File-system helpers for the history file and the SQLite journals beside it, built on POSIX calls
 * on the encoded path so that a link is seen as itself and a rename never copies. kindOf is the
 * check the others build on: the journal checks, the aside names, the removals and the failure
 * diagnosis treat only a regular file as something to touch. The move helpers record each suffix
 * they rename, so a failed step undoes the earlier ones. failureOfFiles runs its checks from the
 * path's kind, through permissions, to free space, and returns the first that applies.
 */
#include "historystore/historyfiles.h"

#include "platform/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace kelvane {
namespace {

// sizeof counts the terminating zero, so 16 bytes are compared, the zero included.
constexpr char kSqliteHeader[] = "SQLite format 3";

// Less room than this on the disk counts as full: a run takes a few pages.
constexpr unsigned long long kRoomNeeded = 64 * 1024;

// Renames each of `suffixes` of `from` that is a regular file to the same
// suffix of `to`; on a failure the ones moved go back.
bool moveSuffixes(const QString& from, const QString& to,
                  std::initializer_list<const char*> suffixes, std::vector<const char*>* moved)
{
    for (const char* suffix : suffixes) {
        const QString file = from + QLatin1String(suffix);
        // A missing journal is skipped, and a link or any other kind is never renamed.
        if (kindOf(file) != Kind::Regular) {
            continue;
        }
        if (!renameFile(file, to + QLatin1String(suffix))) {
            return false;
        }
        // Only the suffixes actually renamed are recorded, so moveBack reverses exactly those and
        // nothing else.
        moved->push_back(suffix);
    }
    return true;
}

void moveBack(const QString& from, const QString& to, const std::vector<const char*>& moved)
{
    for (const char* suffix : moved) {
        // A failure while moving back is not reported.
        renameFile(to + QLatin1String(suffix), from + QLatin1String(suffix));
    }
}

} // namespace

int sqliteCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : -1;
}

bool isDamageError(const QSqlError& error)
{
    // The mask keeps the primary code: for example, 267 masks to 11 and counts as damage. An error
    // with no numeric code gives -1, which masks to 255 and does not count.
    const int code = sqliteCode(error) & 0xff;
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

Kind kindOf(const QString& path)
{
    struct stat st {};
    // lstat describes a link itself, never what it points to.
    if (::lstat(native(path).constData(), &st) != 0) {
        return Kind::Missing; // not there, or in a folder that cannot be looked into
    }
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

bool mayWrite(const QString& path, int how)
{
    // AT_EACCESS checks with the effective identity, as an open() by this process would be
    // checked.
    return ::faccessat(AT_FDCWD, native(path).constData(), how, AT_EACCESS) == 0;
}

bool strangeJournal(const QString& path)
{
    for (const char* suffix : kJournals) {
        if (kindOf(path + QLatin1String(suffix)) == Kind::Other) {
            return true;
        }
    }
    return false;
}

bool hasContent(const QString& path)
{
    return kindOf(path) == Kind::Regular && QFileInfo(path).size() > 0;
}

bool isForeignFile(const QString& path)
{
    // At most the header's 16 bytes are read. An empty or unreadable file is never called foreign;
    // only bytes that differ are.
    const std::optional<QByteArray> head = readRegularFile(path, sizeof kSqliteHeader);
    return head && !head->isEmpty() && *head != QByteArray(kSqliteHeader, sizeof kSqliteHeader);
}

QString freeAsideName(const QString& base, const char* what)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString stem = base + QLatin1Char('.') + QLatin1String(what) + QLatin1Char('-') + stamp;
    // A name counts as taken when it, or any journal name beside it, exists in any form, so a
    // later move of the journals cannot land on another file.
    const auto taken = [](const QString& name) {
        if (kindOf(name) != Kind::Missing) {
            return true;
        }
        for (const char* suffix : kJournals) {
            if (kindOf(name + QLatin1String(suffix)) != Kind::Missing) {
                return true;
            }
        }
        return false;
    };
    QString aside = stem;
    // When the stem is taken, the next names tried are stem-2, stem-3 and so on, until one is
    // free.
    for (int n = 2; taken(aside); ++n) {
        aside = stem + QLatin1Char('-') + QString::number(n);
    }
    return aside;
}

bool renameFile(const QString& from, const QString& to)
{
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool renameNoReplace(const QString& from, const QString& to)
{
    // With RENAME_NOREPLACE, an existing `to` makes the call fail instead of being replaced, in
    // one step.
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(),
                    RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only EINVAL and ENOSYS, meaning the flag is unsupported, fall through. Any other error,
    // EEXIST included, is a refusal.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system that cannot say "no replace".
    return kindOf(to) == Kind::Missing && renameFile(from, to);
}

void removeWithJournals(const QString& path)
{
    // The empty suffix is the file itself. Links and other kinds are left in place.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        if (kindOf(file) == Kind::Regular) {
            ::unlink(native(file).constData());
        }
    }
}

void removeLeftoverFreshFiles(const QString& path)
{
    const QFileInfo history(path);
    // For history.sqlite the prefix is "history.sqlite.new-".
    const QString prefix = history.fileName() + QStringLiteral(".new-");
    const QStringList names =
        history.dir().entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (name.startsWith(prefix)) {
            const QString file = history.dir().filePath(name);
            // The kind is checked again, because the listing leaves out only links and folders.
            if (kindOf(file) == Kind::Regular) {
                ::unlink(native(file).constData());
            }
        }
    }
}

void syncFolderOf(const QString& path)
{
    // Syncing the folder's descriptor commits the names made or renamed in it. Failures to open or
    // sync are ignored.
    const int fd = ::open(native(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void mendJournals(const QString& path)
{
    struct stat file {};
    // stat reads the mode that the journals should be given again.
    if (::stat(native(path).constData(), &file) != 0) {
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString journal = path + QLatin1String(suffix);
        // Only a journal this thread cannot write gets a chmod. The mask 0666 keeps the read and
        // write bits and drops execute and the special bits.
        if (kindOf(journal) == Kind::Regular && !mayWrite(journal)) {
            ::chmod(native(journal).constData(), file.st_mode & 0666);
        }
    }
}

bool moveWithJournals(const QString& path, const QString& aside)
{
    std::vector<const char*> moved;
    // The journals move first and the file last. If any rename fails, the journals already moved
    // come back, and the file itself has not moved.
    if (moveSuffixes(path, aside, {"-wal", "-shm", "-journal"}, &moved) &&
        renameFile(path, aside)) {
        return true;
    }
    moveBack(path, aside, moved);
    return false;
}

bool moveWalAside(const QString& path, const QString& aside)
{
    std::vector<const char*> moved;
    // The history file itself stays where it is; only its -wal and -shm move.
    if (moveSuffixes(path, aside, {"-wal", "-shm"}, &moved)) {
        return true;
    }
    moveBack(path, aside, moved);
    return false;
}

FilesFailure failureOfFiles(const QString& path)
{
    // The order decides which cause is reported: a non-regular file or journal comes first, then a
    // read-only file or journal, the folder, and finally space.
    if (kindOf(path) == Kind::Other || strangeJournal(path)) {
        return FilesFailure::NotRegularFile;
    }
    if (kindOf(path) == Kind::Regular && !mayWrite(path)) {
        return FilesFailure::ReadOnlyFile;
    }
    for (const char* suffix : kJournals) {
        const QString journal = path + QLatin1String(suffix);
        if (kindOf(journal) == Kind::Regular && !mayWrite(journal)) {
            return FilesFailure::ReadOnlyFile;
        }
    }
    const QString folder = QFileInfo(path).absolutePath();
    // Making journal files and renaming inside the folder need write and search permission on it.
    if (!mayWrite(folder, W_OK | X_OK)) {
        return FilesFailure::ReadOnlyFolder;
    }
    // A full disk shows first as a -shm that cannot be made its size (an
    // I/O error), not always as SQLite's "full".
    struct statvfs disk {};
    // f_bavail times f_frsize gives the bytes free to this user. For example, 10 blocks of 4096
    // bytes make 40960, below 65536, so the disk counts as full.
    if (::statvfs(native(folder).constData(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kRoomNeeded) {
        return FilesFailure::DiskFull;
    }
    return FilesFailure::None;
}

} // namespace kelvane

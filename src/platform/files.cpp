#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvane {

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, ReadTrace trace)
{
#ifdef Q_OS_UNIX
    // Opening a FIFO waits for a writer and opening a device may do anything,
    // so only a regular file is opened, and without waiting in case a FIFO
    // took its place in between; what was opened is checked once more.
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (::stat(native.constData(), &before) != 0 || !S_ISREG(before.st_mode)) {
        return std::nullopt;
    }
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = -1;
#ifdef O_NOATIME
    if (trace == ReadTrace::Unnoted) {
        fd = ::open(native.constData(), flags | O_NOATIME); // refused to all but the owner
    }
#endif
    if (fd < 0) {
        fd = ::open(native.constData(), flags);
    }
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() < maxBytes) {
        const auto want = static_cast<std::size_t>(
            std::min<qint64>(static_cast<qint64>(sizeof buffer), maxBytes - bytes.size()));
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    ::close(fd);
    return bytes;
#else
    if (!isRegularFile(path)) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.read(maxBytes);
#endif
}

bool isRegularFile(const QString& path)
{
    // Qt counts a FIFO, a socket or a device as "sequential", not as a file.
    return QFileInfo(path).isFile();
}

namespace {

#ifdef Q_OS_UNIX
// Writes all of `bytes` from the start of the file; false on any failure.
bool writeAllAt(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(fd, bytes.constData() + done,
                                       static_cast<std::size_t>(bytes.size() - done), done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += wrote;
    }
    return true;
}

// Makes the folder's latest change of names (the rename of a save) last
// through a power loss.
void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

// Writes the existing regular file at `path` in place. The file is never
// emptied or cut short on the way, so a kill part-way leaves the old bytes,
// or the new ones followed by the old ones' tail, which is cut off last.
bool writeInPlace(const QString& path, const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // Without waiting: a FIFO may have taken the file's place meanwhile.
    const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat opened {};
    bool written = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && writeAllAt(fd, bytes);
    if (written) {
        while (::ftruncate(fd, bytes.size()) != 0) {
            if (errno != EINTR) {
                written = false;
                break;
            }
        }
    }
    written = ::fsync(fd) == 0 && written;
    ::close(fd);
    return written;
#else
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
#endif
}

} // namespace

bool saveFile(const QString& path, const QByteArray& bytes)
{
    // Something else in the file's place (a FIFO, a device, a folder, or a
    // link to one) is left alone: renamed over, a link's device would go.
    const QFileInfo target(path);
    const bool exists = target.exists();
    if (exists && !target.isFile()) {
        return false;
    }
    QSaveFile file(path);
    // Unbuffered, so that a short write shows here: a buffered one that
    // falls short while committing would still be renamed into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Writing in place is the way out only where no temporary file can
        // be made beside an existing file.
        return exists && writeInPlace(path, bytes);
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        return false;
    }
#ifdef Q_OS_UNIX
    syncFolderOf(path);
#endif
    return true;
}

void removeLeftoverSaves(const QString& path)
{
    const QFileInfo target(path);
    if (target.fileName().isEmpty()) {
        return; // no file, so no folder to look in (not the working one)
    }
    const QString prefix = target.fileName() + QLatin1Char('.');
    constexpr int kRandomPart = 6; // the "XXXXXX" of the temporary name
    const QDir folder = target.dir();
    // Matched here rather than by a name filter, which Qt compiles to a
    // regular expression (half a megabyte of its engine, for one look).
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (name.size() != prefix.size() + kRandomPart || !name.startsWith(prefix)) {
            continue;
        }
        const QStringView rest = QStringView(name).mid(prefix.size());
        const bool isTemporaryName = std::all_of(rest.begin(), rest.end(), [](QChar ch) {
            return ch.unicode() < 128 && ch.isLetterOrNumber();
        });
        if (isTemporaryName && isRegularFile(folder.filePath(name))) {
            QFile::remove(folder.filePath(name));
        }
    }
}

} // namespace kelvane

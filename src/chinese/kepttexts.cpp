/*
 * Keeps practised texts as files in a folder, each named from a hash of its UTF-8 bytes, plus a
 * list file of "file<TAB>title" lines, newest first, capped at kRecentTexts. keep writes the text
 * if its file is absent, then rewrites the list, deleting files that fall past the cap. listed
 * parses the list, recent drops entries whose file is gone, and read loads one text. An empty
 * folder makes each of these do nothing.
 */
#include "chinese/kepttexts.h"

#include "chinese/importtext.h"
#include "platform/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace kelvane {
namespace {

const QString kListFile = QStringLiteral("文章列表");
const QString kTextPrefix = QStringLiteral("文章-");
// A kept text is the cleaned text of at most kImportLimit bytes of a file,
// or of a paste: four times that leaves room for any encoding's growth.
constexpr qint64 kMaxKeptBytes = 4 * kImportLimit;
constexpr qint64 kMaxListBytes = 64 * 1024;

} // namespace

KeptTexts::KeptTexts(QString folder, bool makeFolder)
    : m_folder(std::move(folder)), m_makeFolder(makeFolder)
{
}

QString KeptTexts::path(const QString& name) const
{
    // Plain concatenation, so m_folder is expected to end with its separator.
    return m_folder + name;
}

QList<KeptText> KeptTexts::listed() const
{
    QList<KeptText> list;
    if (m_folder.isEmpty()) {
        return list;
    }
    // Without the list's bytes, the list is empty.
    const std::optional<QByteArray> bytes = readRegularFile(path(kListFile), kMaxListBytes);
    if (!bytes) {
        return list;
    }
    for (const QString& line : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Lines with no tab, or with an empty file name, are passed by.
        if (tab <= 0) {
            continue;
        }
        const QString file = line.left(tab);
        // Only the program's own names: a list edited by hand names no
        // other file to read or remove.
        if (!file.startsWith(kTextPrefix) || file.contains(QLatin1Char('/'))) {
            continue;
        }
        list.append({file, line.mid(tab + 1).trimmed()});
        // Entries past kRecentTexts are not read.
        if (list.size() == kRecentTexts) {
            break;
        }
    }
    return list;
}

bool KeptTexts::writeList(const QList<KeptText>& list) const
{
    QByteArray bytes;
    for (const KeptText& entry : list) {
        QString title = entry.title;
        // A tab or newline in the title would break the line format that listed parses.
        title.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\t'), QLatin1Char(' '));
        bytes += (entry.file + QLatin1Char('\t') + title + QLatin1Char('\n')).toUtf8();
    }
    return saveFile(path(kListFile), bytes);
}

bool KeptTexts::keep(const QString& title, const QString& text)
{
    if (m_folder.isEmpty() || text.isEmpty()) {
        return false;
    }
    if (m_makeFolder) {
        QDir().mkpath(m_folder);
    }
    const QByteArray bytes = text.toUtf8();
    // The first 16 hex digits of the SHA-256. The same text always gets the same name, so keeping
    // it again only moves it to the front.
    const QString file =
        kTextPrefix +
        QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16)) +
        QStringLiteral(".txt");
    // An existing file is not rewritten.
    if (!isRegularFile(path(file)) && !saveFile(path(file), bytes)) {
        return false;
    }
    QList<KeptText> list = listed();
    // Drops the text's older entry so the list holds it once.
    list.removeIf([&file](const KeptText& entry) { return entry.file == file; });
    list.prepend({file, title});
    while (list.size() > kRecentTexts) {
        // Texts falling off the list lose their files too.
        QFile::remove(path(list.takeLast().file));
    }
    return writeList(list);
}

QList<KeptText> KeptTexts::recent() const
{
    QList<KeptText> list = listed();
    // Vanished files are filtered here only; the list file itself is left as it is.
    list.removeIf([this](const KeptText& entry) { return !isRegularFile(path(entry.file)); });
    return list;
}

std::optional<QString> KeptTexts::read(const KeptText& entry) const
{
    if (m_folder.isEmpty()) {
        return std::nullopt;
    }
    // Reads at most four times the import limit.
    const std::optional<QByteArray> bytes = readRegularFile(path(entry.file), kMaxKeptBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return QString::fromUtf8(*bytes);
}

} // namespace kelvane

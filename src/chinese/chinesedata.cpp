#include "chinese/chinesedata.h"

#include "chinese/messages.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QtDebug>
#include <map>
#include <mutex>

namespace kelvane {

namespace {

// Far above any real table (2.3 MB) or poem file (90 KB): a file this big
// is not one.
constexpr qint64 kTableLimit = 64 * 1024 * 1024;
constexpr qint64 kPoemLimit = 16 * 1024 * 1024;
// The ranking is about 3 MB.
constexpr qint64 kFrequencyLimit = 64 * 1024 * 1024;

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The first of the system's data folders that holds anything at `relative`:
// a FIFO, a folder or a broken link in a file's place too (QStandardPaths
// passes those by, and the package would be called missing).
QString locateData(const QString& relative)
{
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& folder : folders) {
        const QFileInfo entry(folder + QLatin1Char('/') + relative);
        if (entry.exists() || entry.isSymLink()) {
            return entry.filePath();
        }
    }
    return {};
}

bool isAnythingAt(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

std::shared_ptr<const TextFrequency> readTextFrequencyFile(const QString& path)
{
    if (!isAnythingAt(path)) {
        qInfo().noquote() << QStringLiteral("%1 is missing: the Wubi drills order characters by "
                                            "the table's weights")
                                 .arg(path);
        return nullptr;
    }
    const auto bytes = readRegularFile(path, kFrequencyLimit + 1);
    if (!bytes || bytes->size() > kFrequencyLimit) {
        qWarning().noquote() << QStringLiteral("%1 cannot be read (not a regular file?): the Wubi "
                                               "drills order characters by the table's weights")
                                    .arg(path);
        return nullptr;
    }
    auto frequency = std::make_shared<TextFrequency>(TextFrequency::read(
        std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size()))));
    if (frequency->isEmpty() || frequency->skippedLines() > 0) {
        qWarning().noquote() << QStringLiteral("%1 is damaged (%2 lines not read)%3")
                                    .arg(path)
                                    .arg(frequency->skippedLines())
                                    .arg(frequency->isEmpty()
                                             ? QStringLiteral(": the Wubi drills order characters "
                                                              "by the table's weights")
                                             : QString());
    }
    if (frequency->isEmpty()) {
        return nullptr;
    }
    return frequency;
}

} // namespace

QString installedWubiTablePath()
{
    return locateData(QStringLiteral("rime-data/wubi86.dict.yaml"));
}

QString textFrequencyPath(const QString& dataFolder)
{
    return dataFolder.isEmpty() ? QString() : dataFolder + QStringLiteral("词频/字词频");
}

std::shared_ptr<const TextFrequency> sharedTextFrequency(const QString& path)
{
    // Read once, by whichever reading thread asks first; kept while the
    // program runs, as the drills that use it come back to it.
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<const TextFrequency>> read;
    const std::lock_guard lock(mutex);
    const auto found = read.find(path);
    if (found != read.end()) {
        return found->second;
    }
    auto frequency = readTextFrequencyFile(path);
    read.emplace(path, frequency);
    return frequency;
}

QStringList installedPoemPaths()
{
    QStringList paths;
    // The first data folder holding the name in any form (locateData).
    for (const char* name : {"games/fortunes/tang300", "games/fortunes/song100"}) {
        const QString path = locateData(QLatin1String(name));
        if (!path.isEmpty()) {
            paths.append(path);
        }
    }
    return paths;
}

bool isCommonSimplified(char32_t character)
{
    // GB2312's characters lie in rows 16 to 87, two bytes of A1..FE: B0..F7
    // leading. GB18030 encodes them the same way.
    // One encoder a thread: made anew for each character, it took most of
    // the table's read.
    thread_local QStringEncoder encoder("GB18030", QStringEncoder::Flag::Stateless);
    encoder.resetState();
    const QByteArray bytes = encoder.encode(QString::fromUcs4(&character, 1));
    if (encoder.hasError() || bytes.size() != 2) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const auto trail = static_cast<unsigned char>(bytes[1]);
    return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

namespace {

// The table's bytes, or the line that says why the drill cannot start.
std::optional<QByteArray> readTableBytes(const QString& path, std::string_view drill,
                                         QString& message)
{
    if (path.isEmpty() || !isAnythingAt(path)) {
        message = fromUtf8(packageMissingMessage(drill, kWubiPackage));
        return std::nullopt;
    }
    auto bytes = readRegularFile(path, kTableLimit + 1);
    if (!bytes || bytes->size() > kTableLimit) {
        message = fromUtf8(tableUnreadableMessage(path.toStdString(), drill));
        return std::nullopt;
    }
    return bytes;
}

void logSkippedLines(const QString& path, const WubiTable& table)
{
    if (table.skippedLines > 0) {
        QStringList numbers;
        for (const int number : table.skippedLineNumbers) {
            numbers.append(QString::number(number));
        }
        qWarning().noquote() << QStringLiteral("%1: %2 lines skipped, not parsed (lines %3%4)")
                                    .arg(path)
                                    .arg(table.skippedLines)
                                    .arg(numbers.join(QLatin1String(", ")))
                                    .arg(table.skippedLines > static_cast<int>(numbers.size())
                                             ? QStringLiteral(", …")
                                             : QString());
    }
}

} // namespace

WubiTableResult readWubiTableFile(const QString& path, const QString& frequencyPath)
{
    QString message;
    const auto bytes = readTableBytes(path, kWubiDrills, message);
    if (!bytes) {
        return {nullptr, nullptr, message, nullptr};
    }
    const std::shared_ptr<const TextFrequency> frequency =
        frequencyPath.isEmpty() ? nullptr : sharedTextFrequency(frequencyPath);
    CharacterRank rank;
    if (frequency) {
        rank = [&frequency](char32_t c) { return frequency->characterRank(c); };
    }
    // Every common character, for the phrases' full codes; the phrase
    // entries point into the bytes until the code drills are made.
    std::vector<TableLine> phrases;
    auto table = std::make_shared<WubiTable>(
        readWubiTable(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                      isCommonSimplified, static_cast<std::size_t>(-1), rank, &phrases));
    logSkippedLines(path, *table);
    if (table->fault != TableFault::None) {
        return {nullptr, nullptr, fromUtf8(tableFaultMessage(table->fault, path.toStdString())),
                nullptr};
    }
    // Phrases too come most common first where ordinary text has them.
    PhraseRank phraseRank;
    if (frequency) {
        phraseRank = [&frequency](std::string_view phrase) -> std::optional<std::size_t> {
            const int rank = frequency->phraseRank(phrase);
            if (rank == TextFrequency::kUnranked) {
                return std::nullopt;
            }
            return static_cast<std::size_t>(rank);
        };
    }
    auto codeDrills = std::make_shared<CodeDrills>(makeCodeDrills(*table, phrases, phraseRank));
    // The character drill's top level needs no more.
    auto& characters = table->byFrequency;
    characters.resize(std::min(characters.size(), static_cast<std::size_t>(kTopLevelCharacters)));
    characters.shrink_to_fit();
    const bool ranked = table->byTextFrequency;
    return {std::move(table), std::move(codeDrills), {}, ranked ? frequency : nullptr};
}

PoemsResult readPoemFiles(const QStringList& paths)
{
    if (paths.isEmpty()) {
        return {nullptr, fromUtf8(packageMissingMessage(kTextDrill, kPoemPackage))};
    }
    auto poems = std::make_shared<std::vector<Poem>>();
    for (const QString& path : paths) {
        const std::string shown = path.toStdString();
        const auto bytes = readRegularFile(path, kPoemLimit + 1);
        if (!bytes || bytes->size() > kPoemLimit) {
            return {nullptr, fromUtf8(poemsUnreadableMessage(shown))};
        }
        PoemReading reading = readFortunePoems(
            std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
        if (reading.skippedEntries > 0) {
            qWarning().noquote() << QStringLiteral("%1: %2 entries skipped, no poem")
                                        .arg(path)
                                        .arg(reading.skippedEntries);
        }
        if (reading.fault != PoemFault::None) {
            return {nullptr, fromUtf8(poemFaultMessage(reading.fault, shown))};
        }
        for (Poem& poem : reading.poems) {
            poems->push_back(std::move(poem));
        }
    }
    return {std::move(poems), {}};
}

ImportedText readImport(const QString& path)
{
    // One byte past the limit tells whether there is more.
    const auto bytes = readRegularFile(path, kImportLimit + 1);
    if (!bytes) {
        ImportedText unreadable;
        unreadable.problem = ImportProblem::Unreadable;
        return unreadable;
    }
    return decodeImport(*bytes, bytes->size() > kImportLimit);
}

std::unique_ptr<WubiTableOnDemand> installedWubiTable(const QString& dataFolder)
{
    return std::make_unique<WubiTableOnDemand>([frequency = textFrequencyPath(dataFolder)] {
        return readWubiTableFile(installedWubiTablePath(), frequency);
    });
}

std::unique_ptr<TextFrequencyOnDemand> installedTextFrequency(const QString& dataFolder)
{
    return std::make_unique<TextFrequencyOnDemand>(
        [path = textFrequencyPath(dataFolder)] { return sharedTextFrequency(path); });
}

std::unique_ptr<PoemsOnDemand> installedPoems()
{
    return std::make_unique<PoemsOnDemand>([] { return readPoemFiles(installedPoemPaths()); });
}

} // namespace kelvane

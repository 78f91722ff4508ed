#pragma once
// The installed data of the Chinese drills, read where the distribution's
// packages put it: the Wubi 86 table of rime-data-wubi and the poems of
// fortunes-zh; and the ranking of ordinary text the build made into the
// program folder (词频/字词频). Each read gives the data or the one line that
// says why the drill cannot start; the reads run off the window's thread
// (ReadOnDemand).

#include "chinese/frequency.h"
#include "chinese/codedrills.h"
#include "chinese/importtext.h"
#include "chinese/poems.h"
#include "chinese/readondemand.h"
#include "chinese/wubitable.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kelvane {

// Looked for in the system's data folders (XDG_DATA_DIRS): empty when none
// holds it. Whatever stands at the name counts, a FIFO, a folder or a
// broken link too: its reader then names it instead of the package.
QString installedWubiTablePath();
// The poem files found, of tang300 and song100.
QStringList installedPoemPaths();

// The table's characters the drill asks for: the 6,763 characters of
// GB2312, the simplified characters in common use. The table also lists
// traditional and Japanese forms, and weighs many of them high.
bool isCommonSimplified(char32_t character);

// The ranking of ordinary text in the program folder `dataFolder`.
QString textFrequencyPath(const QString& dataFolder);
// Reads the ranking at `path` once for the whole program, from any thread;
// null where it is missing, not a regular file or damaged (said in the log,
// naming the file): the drills then order by the table's weights.
std::shared_ptr<const TextFrequency> sharedTextFrequency(const QString& path);

struct WubiTableResult {
    std::shared_ptr<const WubiTable> table; // null with a message
    // What 五笔简码练习 and 五笔词组练习 draw from, with the table.
    std::shared_ptr<const CodeDrills> codeDrills;
    QString message;
    // The ranking of ordinary text the characters were ordered by; null
    // when there was none (ordered by the table's weights).
    std::shared_ptr<const TextFrequency> frequency;
};
// Reads the table at `path` (empty or nothing there: the package is
// missing), keeping the common simplified characters of the top level, most
// common first by the ranking at `frequencyPath` where there is one, and the
// short codes and phrases of the common characters. Logs the lines skipped.
WubiTableResult readWubiTableFile(const QString& path, const QString& frequencyPath = {});

struct PoemsResult {
    std::shared_ptr<const std::vector<Poem>> poems; // null with a message
    QString message;
};
// Reads every file of `paths` (none: the package is missing); one damaged
// or unreadable file stops the drill. Logs the entries skipped.
PoemsResult readPoemFiles(const QStringList& paths);

using WubiTableOnDemand = ReadOnDemand<WubiTableResult>;
using PoemsOnDemand = ReadOnDemand<PoemsResult>;
using TextFrequencyOnDemand = ReadOnDemand<std::shared_ptr<const TextFrequency>>;

// A file of the learner's (导入文章…): its first kImportLimit bytes and
// whether it goes on, decoded; it is only read.
ImportedText readImport(const QString& path);

// The program's readers of the installed files; `dataFolder` is the
// program folder (Locations::dataFolder), where the ranking lies.
std::unique_ptr<WubiTableOnDemand> installedWubiTable(const QString& dataFolder = {});
std::unique_ptr<PoemsOnDemand> installedPoems();
// The ranking alone, for a drill that ranks characters or phrases without
// the Wubi table; shared with the table's read.
std::unique_ptr<TextFrequencyOnDemand> installedTextFrequency(const QString& dataFolder);

} // namespace kelvane

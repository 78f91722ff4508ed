#pragma once
// The installed data of the Chinese drills, read where the distribution's
// packages put it: the Wubi 86 table of rime-data-wubi and the poems of
// fortunes-zh. Each read gives the data or the one line that says why the
// drill cannot start; the reads run off the window's thread
// (ReadOnDemand).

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
// holds it.
QString installedWubiTablePath();
// The poem files found, of tang300 and song100.
QStringList installedPoemPaths();

// The table's characters the drill asks for: the 6,763 characters of
// GB2312, the simplified characters in common use. The table also lists
// traditional and Japanese forms, and weighs many of them high.
bool isCommonSimplified(char32_t character);

struct WubiTableResult {
    std::shared_ptr<const WubiTable> table; // null with a message
    // What 五笔简码练习 and 五笔词组练习 draw from, with the table.
    std::shared_ptr<const CodeDrills> codeDrills;
    QString message;
};
// Reads the table at `path` (empty: the package is missing), keeping the
// common simplified characters of the top level, and the short codes and
// phrases of the common characters. Logs the lines skipped.
WubiTableResult readWubiTableFile(const QString& path);

struct PoemsResult {
    std::shared_ptr<const std::vector<Poem>> poems; // null with a message
    QString message;
};
// Reads every file of `paths` (none: the package is missing); one damaged
// or unreadable file stops the drill. Logs the entries skipped.
PoemsResult readPoemFiles(const QStringList& paths);

using WubiTableOnDemand = ReadOnDemand<WubiTableResult>;
using PoemsOnDemand = ReadOnDemand<PoemsResult>;

// A file of the learner's (导入文章…): its first kImportLimit bytes and
// whether it goes on, decoded; it is only read.
ImportedText readImport(const QString& path);

// The program's readers of the installed files.
std::unique_ptr<WubiTableOnDemand> installedWubiTable();
std::unique_ptr<PoemsOnDemand> installedPoems();

} // namespace kelvane

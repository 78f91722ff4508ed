#pragma once
// The one-line messages of the Chinese drills when they cannot start, and of
// an imported text that cannot be practised.

#include "chinese/editions.h"
#include "chinese/poems.h"
#include "chinese/wubitable.h"

#include <string>
#include <string_view>

namespace kelvane {

inline constexpr std::string_view kWubiPackage = "rime-data-wubi";
inline constexpr std::string_view kPoemPackage = "fortunes-zh";

inline constexpr std::string_view kCharacterDrill = "五笔单字练习";
inline constexpr std::string_view kTextDrill = "中文文章练习";
inline constexpr std::string_view kShortCodeDrill = "五笔简码练习";
inline constexpr std::string_view kPhraseDrill = "五笔词组练习";
// The drills that read the table together.
inline constexpr std::string_view kWubiDrills = "五笔单字、简码和词组练习";

// Not installed: which package to install.
std::string packageMissingMessage(std::string_view drill, std::string_view package);
// A drill of characters and their codes under an edition no table of codes
// is packaged for (98): it says so and how to switch to one that has.
std::string noCodeTableMessage(std::string_view drill, const WubiEdition& ticked);
// The run's countdown ended before the table was read (a slow disk).
std::string tableReadingMessage();
// The table is there but cannot be read, or `fault` says it cannot serve.
std::string tableUnreadableMessage(std::string_view path, std::string_view drill = kCharacterDrill);
std::string tableFaultMessage(TableFault fault, std::string_view path);
std::string poemsUnreadableMessage(std::string_view path);
std::string poemFaultMessage(PoemFault fault, std::string_view path);

// What an imported file came to.
enum class ImportProblem {
    None,
    Unreadable, // missing, not a regular file, or not readable
    Empty,      // nothing to type in it
    Binary,     // holds bytes no text holds
    Encoding,   // not UTF-8, UTF-16 with its mark, GB18030 or Big5 Chinese text
};
std::string importMessage(ImportProblem problem, std::string_view fileName);
// Said beside a text of the learner's: characters no input method commits
// were taken out.
std::string removedCharactersMessage(int removed);
// Said beside the text, not instead of it: only the first part is used.
std::string importCutMessage(std::size_t limitBytes);

} // namespace kelvane

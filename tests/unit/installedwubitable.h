#pragma once
// The distribution's Wubi table, for the tests that check the rules against
// the whole of it; they are skipped where the package is not installed.

#include "chinese/wubitable.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvane::test {

inline constexpr const char* kInstalledWubiTable = "/usr/share/rime-data/wubi86.dict.yaml";
inline constexpr const char* kNoInstalledWubiTable =
    "no /usr/share/rime-data/wubi86.dict.yaml (package rime-data-wubi)";

// The file's bytes; none when it is not installed.
inline std::optional<std::string> installedWubiTableText()
{
    std::ifstream file(kInstalledWubiTable, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The whole table read as the drills read it, every line kept, with its
// phrases (which point into the text); none when it is not installed.
struct InstalledWubiTable {
    std::string text;
    WubiTable table;
    std::vector<TableLine> phrases;
};
inline std::optional<InstalledWubiTable> readInstalledWubiTable()
{
    std::optional<std::string> text = installedWubiTableText();
    if (!text) {
        return std::nullopt;
    }
    std::optional<InstalledWubiTable> installed(InstalledWubiTable{.text = std::move(*text)});
    installed->table =
        readWubiTable(installed->text, {}, static_cast<std::size_t>(-1), {}, &installed->phrases);
    return installed;
}

} // namespace kelvane::test

#pragma once
// A small Wubi table of real codes for the window tests of the code drills,
// written where the drill reads its table.

#include <string>
#include <string_view>
#include <vector>

namespace kelvane::test {

// A small table of the real codes, heaviest first: every key a..y starts a
// code, as a whole table's do.
inline constexpr std::string_view kTableHeader = "# a small table\n"
                                                 "---\n"
                                                 "name: wubi86\n"
                                                 "columns:\n"
                                                 "  - text\n"
                                                 "  - code\n"
                                                 "  - weight\n"
                                                 "...\n";
struct Row {
    std::string_view character;
    std::vector<std::string_view> codes; // the full code last
};
inline const std::vector<Row> kRows = {
    {"的", {"r", "rqyy"}},        {"一", {"g", "ggll"}},
    {"是", {"j", "jghu"}},        {"了", {"b", "bnh"}},
    {"在", {"d", "dhfd"}},        {"人", {"w", "wwww"}},
    {"有", {"e", "def"}},         {"我", {"q", "trnt"}},
    {"上", {"h", "hhg", "hhgg"}}, {"不", {"i", "gii"}},
    {"为", {"o", "yl", "ylyi"}},  {"这", {"p", "ypi"}},
    {"中", {"k", "khk"}},         {"地", {"f", "fbn"}},
    {"要", {"s", "svf"}},         {"工", {"a", "aaaa"}},
    {"国", {"l", "lgyi"}},        {"同", {"m", "mgkd"}},
    {"和", {"t", "tkg"}},         {"主", {"y", "ygd"}},
    {"产", {"u", "ute"}},         {"民", {"n", "nav"}},
    {"发", {"v", "ntcy"}},        {"以", {"c", "nywy"}},
    {"经", {"x", "xcag"}},        {"您", {"wqin"}},
};

inline std::string tableText(std::size_t rows = kRows.size())
{
    std::string text(kTableHeader);
    int weight = 1000;
    for (std::size_t i = 0; i < rows; ++i) {
        for (const std::string_view code : kRows[i].codes) {
            text += std::string(kRows[i].character) + "\t" + std::string(code) + "\t" +
                    std::to_string(weight) + "\n";
        }
        weight -= 10;
    }
    return text;
}

} // namespace kelvane::test

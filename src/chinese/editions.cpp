#include "chinese/editions.h"

namespace kelvane {
namespace {

using Table = std::array<std::string_view, 256>;

constexpr Table buildTable(const WubiEdition& edition)
{
    Table table{};
    for (const MnemonicRow& row : kMnemonicRows) {
        table[static_cast<unsigned char>(row.key)] = row.*edition.rhymes;
    }
    return table;
}

constexpr auto kTables = [] {
    std::array<Table, kEditions.size()> tables{};
    for (std::size_t i = 0; i < kEditions.size(); ++i) {
        tables[i] = buildTable(kEditions[i]);
    }
    return tables;
}();

} // namespace

std::string_view mnemonicEntry(Edition edition, int characterCode)
{
    if (characterCode < 0 || characterCode >= static_cast<int>(Table{}.size())) {
        return {};
    }
    return kTables[static_cast<std::size_t>(editionIndex(edition))]
                  [static_cast<std::size_t>(characterCode)];
}

} // namespace kelvane

#include "chinese/mnemonics.h"

namespace kelvane {
namespace {

using Table = std::array<std::string_view, 256>;

constexpr Table buildTable(Edition edition)
{
    Table table{};
    for (const MnemonicRow& row : kMnemonicRows) {
        table[static_cast<unsigned char>(row.key)] =
            edition == Edition::E86 ? row.edition86 : row.edition98;
    }
    return table;
}

constexpr Table kTable86 = buildTable(Edition::E86);
constexpr Table kTable98 = buildTable(Edition::E98);

} // namespace

std::string_view mnemonicEntry(Edition edition, int characterCode)
{
    if (characterCode < 0 || characterCode >= static_cast<int>(kTable86.size())) {
        return {};
    }
    const auto slot = static_cast<std::size_t>(characterCode);
    return edition == Edition::E86 ? kTable86[slot] : kTable98[slot];
}

std::string_view mnemonicSoundName(std::string_view entry)
{
    return entry.substr(0, 3);
}

} // namespace kelvane

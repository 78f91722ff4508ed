#include "chinese/editions.h"

namespace kelvane {

std::string_view mnemonicEntry(Edition edition, int characterCode)
{
    // 25 rows: looked up as they stand, no table of every code kept.
    for (const MnemonicRow& row : kMnemonicRows) {
        if (characterCode == static_cast<unsigned char>(row.key)) {
            return row.*wubiEdition(edition).rhymes;
        }
    }
    return {};
}

} // namespace kelvane

#pragma once
// The Wubi editions the program teaches, one record each: its item of the
// 选择口诀版次 menu, its radicals, its key rhymes, its recordings and
// whether the distribution packages a code table of it. Adding an edition is
// adding a record (and its radicals, rhymes and recordings).

#include "chinese/mnemonics.h"
#include "chinese/radicals.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace kelvane {

struct WubiEdition {
    Edition edition;
    // Its item of 选择口诀版次 (banci1), with its access key; before the
    // bracket, the edition's name as the messages give it.
    std::string_view caption;
    std::span<const Radical> radicals;
    // Its column of the key rhymes (kMnemonicRows).
    std::string_view MnemonicRow::*rhymes;
    // Below the program folder's 声音: the folder of its key rhymes'
    // recordings (one per key, named by the entry's first three
    // characters) and of its recital.
    std::string_view recordings;
    std::string_view recital; // the recital's recording in that folder
    // The distribution packages a code table of it: the drills of
    // characters and codes serve it.
    bool hasCharacterTable;
};

// In the menu's order: banci1(i) is kEditions[i].
inline constexpr auto kEditions = std::to_array<WubiEdition>({
    {.edition = Edition::E86,
     .caption = "86版(&A)",
     .radicals = kRadicals86,
     .rhymes = &MnemonicRow::edition86,
     .recordings = "五笔口诀/五笔口诀86版/",
     .recital = "配乐五笔口诀86版",
     .hasCharacterTable = true},
    {.edition = Edition::E98,
     .caption = "98版(&B)",
     .radicals = kRadicals98,
     .rhymes = &MnemonicRow::edition98,
     .recordings = "五笔口诀/五笔口诀98版/",
     .recital = "配乐五笔口诀98版",
     .hasCharacterTable = false},
});

constexpr const WubiEdition& wubiEdition(Edition edition)
{
    for (const WubiEdition& record : kEditions) {
        if (record.edition == edition) {
            return record;
        }
    }
    return kEditions.front();
}

// Its place in kEditions, and its item of banci1.
constexpr int editionIndex(Edition edition)
{
    return static_cast<int>(&wubiEdition(edition) - kEditions.data());
}

// "86版": the caption without its access key.
constexpr std::string_view editionName(const WubiEdition& record)
{
    return record.caption.substr(0, record.caption.find('('));
}

// Every radical of an edition, key by key in zone order; each key's own
// radical (the one its rhyme names first) comes first among its records.
constexpr std::span<const Radical> radicals(Edition edition)
{
    return wubiEdition(edition).radicals;
}
// The indices into radicals(edition) that `level` (1..20) drills
// (drilledRadicals of radicals.h).
inline std::vector<int> drilledRadicals(Edition edition, int level)
{
    return drilledRadicals(radicals(edition), level);
}

// The key rhyme for a character code of an edition (slots 0..255); empty
// for every code but the 25 capital letters, and for codes outside the table.
std::string_view mnemonicEntry(Edition edition, int characterCode);

// The first edition with a code table: the one to switch to for the drills
// that need one.
constexpr const WubiEdition& editionWithTable()
{
    for (const WubiEdition& record : kEditions) {
        if (record.hasCharacterTable) {
            return record;
        }
    }
    return kEditions.front();
}

} // namespace kelvane

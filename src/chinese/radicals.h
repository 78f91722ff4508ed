#pragma once
// The Wubi radicals (字根) of editions 86 and 98 as data, one record per
// radical, and which of them a level of the radical drill asks for. The
// radicals Unicode has no character for are left out (docs/wubi.md lists
// them).

#include <span>
#include <string_view>
#include <vector>

namespace kelvane {

// The Wubi edition: the mnemonics and radicals of 86 or of 98 (banci1).
enum class Edition { E86, E98 };

struct Radical {
    std::string_view glyph; // one character, UTF-8
    char key;               // the letter key that types it, 'A'..'Y'
    // The clause of the key's rhyme (字根口诀) it belongs to, as that
    // edition's mnemonic entry writes it between commas.
    std::string_view rhyme;
};

// The 25 keys in the order the zones teach them: zone 1 (横区) G F D S A,
// then 竖 H..M, 撇 T..Q, 点 Y..P and 折 N..X.
inline constexpr std::string_view kZoneKeys = "GFDSAHJKLMTREWQYUIOPNBVCX";
inline constexpr int kKeysPerZone = 5;

// Every radical of an edition, key by key in zone order; each key's own
// radical (the one its rhyme names first) comes first among its records.
std::span<const Radical> radicals(Edition edition);

// The indices into radicals(edition) that `level` (1..20) drills. Each
// zone has four levels: the zones before the level's zone are drilled
// whole; of each key of its own zone the first radical, then the first
// third, the first two thirds, and every radical. Level 1 is the five key
// radicals of zone 1, level 20 every radical. Levels outside 1..20 are
// clamped.
std::vector<int> drilledRadicals(Edition edition, int level);

} // namespace kelvane

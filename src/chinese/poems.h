#pragma once
// The Tang and Song poems the distribution installs for fortune
// (fortunes-zh: tang300 and song100): entries separated by lines of "%",
// each a title line, an author line and the poem, with terminal colour
// codes around the title and the author. And the choice of a passage by the
// level: the higher the level, the longer the passage.

#include "platform/random.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

struct Poem {
    std::string title;                   // as the file gives it, "《塞上》"
    std::string author;                  // after "作者："
    std::vector<std::string> lines;      // the poem as laid out, trimmed
    std::u32string typed;                // what is typed: the lines without white space
    std::vector<std::size_t> lineStarts; // where each verse line begins in `typed`
};

// Why a file of poems cannot serve the drill.
enum class PoemFault {
    None,
    NoPoems,            // not one entry reads as a poem: empty, or not such a file
    MostEntriesDamaged, // more entries fail than read: damaged
};

struct PoemReading {
    PoemFault fault = PoemFault::None;
    std::vector<Poem> poems;
    int skippedEntries = 0; // not valid UTF-8, or without title, author or text
};

// Drops the terminal's escape sequences: ESC '[' with its parameters up to
// the final byte, and any other ESC with the byte after it.
std::string stripTerminalCodes(std::string_view text);

PoemReading readFortunePoems(std::string_view bytes);

// Which passage to practise at `level` (1..levelCount): the passages ranked
// by length, cut into levelCount equal bands, level 1 the shortest; one of
// the level's band at random. `lengths` must not be empty.
std::size_t choosePassage(const std::vector<std::size_t>& lengths, int level, int levelCount,
                          Random& random);

} // namespace kelvane

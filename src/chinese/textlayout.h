#pragma once
// How a passage of the text drill is laid out in rows: the text's own lines
// (a poem's verse lines) each begin a row; a line too long for a row is
// broken as Chinese text is: closing punctuation never starts a row,
// opening punctuation never ends one, and a Latin word stays whole with the
// space after it. Line breaks are layout, never typed.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvane {

// Takes a full cell: Han characters, kana, Hangul, full-width forms, the
// CJK punctuation.
bool isWideCharacter(char32_t c);
// Spaces and tabs (also the ideographic and the no-break space); not line
// breaks.
bool isWhiteSpace(char32_t c);
bool isLineBreak(char32_t c);
// Never starts a row: ，。、；：？！ and the closing brackets and quotes, the
// ellipsis and the dash.
bool isClosingPunctuation(char32_t c);
// Never ends a row: the opening brackets and quotes.
bool isOpeningPunctuation(char32_t c);

// The first character of each row. `lineStarts` are where the text's own
// lines begin (ascending); `width` gives a character's width, in the units
// of `rowWidth`. A row holds at least one character; a space may hang past
// the row's end, and so may a word or a run of punctuation that is longer
// than a row has room for before it is broken.
std::vector<std::size_t> layOutRows(std::u32string_view characters,
                                    std::span<const std::size_t> lineStarts,
                                    const std::function<int(char32_t)>& width, int rowWidth);

} // namespace kelvane

// The text judge under any sequence of commits, Backspaces and limits: the
// alignment always accounts for every character on both sides, never
// passes the passage's end or its limit, and its figures stay possible.
// The input: the first byte the passage's length, then the passage (one
// byte a character, from a small alphabet so that characters repeat), then
// steps: a byte under 0xF0 commits that many characters (the bytes after
// it), 0xF0..0xFD is Backspace, 0xFE sets the limit to the next byte, 0xFF
// commits a long run of the passage from the next byte's place.

#include "check.h"
#include "chinese/textjudge.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

char32_t character(std::uint8_t byte)
{
    return U'\u4E00' + byte % 12;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::size_t at = 0;
    const std::size_t length = data[at++];
    std::u32string passage;
    while (passage.size() < length && at < size) {
        passage.push_back(character(data[at++]));
    }
    kelvane::TextJudge judge(passage);
    while (at < size) {
        const std::uint8_t step = data[at++];
        if (step < 0xF0) {
            std::u32string commit;
            for (std::size_t n = step % 8; n > 0 && at < size; --n) {
                commit.push_back(character(data[at++]));
            }
            judge.inputMethod(commit, U"");
        } else if (step < 0xFE) {
            judge.backspace();
        } else if (step == 0xFE && at < size) {
            judge.setLimit(data[at++]);
        } else if (at < size) {
            const std::size_t from = data[at++] % (passage.size() + 1);
            judge.inputMethod(std::u32string_view(passage).substr(from, 200), U"");
        }
        const kelvane::TextFigures figures = judge.figures(60);
        FUZZ_CHECK(judge.position() <= passage.size());
        FUZZ_CHECK(figures.count == static_cast<int>(judge.position()));
        FUZZ_CHECK(figures.hits + figures.wrong + figures.skipped == figures.count);
        FUZZ_CHECK(figures.hits + figures.wrong + figures.extra ==
                   static_cast<int>(judge.typed().size()));
        FUZZ_CHECK(!figures.accuracyPercent || *figures.accuracyPercent <= 100.0);
        FUZZ_CHECK(static_cast<int>(judge.wrongCharacters().size()) == figures.wrong);
        for (std::size_t i = 0; i < judge.position(); ++i) {
            const bool same = judge.state(i) == kelvane::CharacterState::Right;
            FUZZ_CHECK(!same || judge.typedBefore(i) < judge.typed().size());
        }
    }
    return 0;
}

// The Wubi table reader: whatever the bytes, a line parses only into a
// text, a code of one to four letters a-z and a plain weight; the whole
// table either serves (characters kept, most frequent first, each with its
// codes) or says why not, and never guesses a character from a damaged
// line.

#include "check.h"
#include "chinese/wubitable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The input as one line.
    if (const auto line = kelvane::parseTableLine(bytes)) {
        FUZZ_CHECK(!line->text.empty());
        FUZZ_CHECK(line->code.size() >= 1 && line->code.size() <= 4);
        for (const char c : line->code) {
            FUZZ_CHECK(c >= 'a' && c <= 'z');
        }
        FUZZ_CHECK(line->weight >= 0);
    }

    // The input as a table's body, and as a whole file.
    for (const std::string& text : {"...\n" + std::string(bytes), std::string(bytes)}) {
        const kelvane::WubiTable table = kelvane::readWubiTable(text, {}, 50);
        FUZZ_CHECK(table.byFrequency.size() <= 50);
        FUZZ_CHECK(table.skippedLineNumbers.size() <= kelvane::kNotedSkippedLines);
        FUZZ_CHECK(table.skippedLineNumbers.size() <= static_cast<std::size_t>(table.skippedLines));
        if (table.fault != kelvane::TableFault::None) {
            FUZZ_CHECK(table.byFrequency.empty());
            continue;
        }
        for (std::size_t i = 0; i < table.byFrequency.size(); ++i) {
            const kelvane::WubiCharacter& c = table.byFrequency[i];
            FUZZ_CHECK(!c.codes.empty());
            FUZZ_CHECK(i == 0 || table.byFrequency[i - 1].weight >= c.weight);
            for (std::size_t k = 0; k < c.codes.size(); ++k) {
                FUZZ_CHECK(c.codes[k].find('z') == std::string::npos);
                FUZZ_CHECK(k == 0 || c.codes[k - 1].size() <= c.codes[k].size());
            }
            FUZZ_CHECK(c.fullCode().size() == c.codes.back().size());
        }
    }
    return 0;
}

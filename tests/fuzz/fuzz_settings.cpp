// The settings file is outside input: whatever bytes it holds, decoding gives
// a valid choice on every line, and what is written back is eight CR LF lines
// that read back as the same choices.

#include "check.h"
#include "settings/settingsfile.h"
#include "window/displaystyles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using kelvane::kSettingsLines;
using kelvane::SettingsValues;

bool allValid(const SettingsValues& values)
{
    // The key practice's rows 0-3 and 5-11; after the separator at 12, the
    // drills to the end of the list.
    return ((values.style >= 0 && values.style <= 3) || (values.style >= 5 && values.style <= 11) ||
            (values.style >= 13 && values.style < kelvane::kStyleItems)) &&
           values.keySound >= 0 && values.keySound <= 8 && values.level >= 0 &&
           values.level <= 19 && values.total >= 0 && values.total <= 17;
}

// Eight lines, each ended by CR LF, with no other CR or LF in them.
bool eightCrLfLines(const std::string& text)
{
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') {
                return false;
            }
            ++lines;
            ++i;
        } else if (text[i] == '\n') {
            return false;
        }
    }
    return lines == 8 && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
}

// Any values at all, valid or not, taken from the raw bytes.
SettingsValues rawValues(const std::uint8_t* data, std::size_t size)
{
    int numbers[4] = {};
    std::memcpy(numbers, data, std::min(size, sizeof numbers));
    const std::uint8_t ticks = size > sizeof numbers ? data[sizeof numbers] : 0;
    return {numbers[0],       numbers[1],       numbers[2],       numbers[3],
            (ticks & 1) != 0, (ticks & 2) != 0, (ticks & 4) != 0, (ticks & 8) != 0};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const SettingsValues values = kelvane::decode(bytes);
    FUZZ_CHECK(allValid(values));
    const std::string text = kelvane::encode(values);
    FUZZ_CHECK(eightCrLfLines(text));
    FUZZ_CHECK(kelvane::decode(text) == values);
    FUZZ_CHECK(kelvane::encode(kelvane::decode(text)) == text);

    // Writing keeps every valid choice and replaces an invalid one by the
    // line's default, so the file always reads back as a valid set.
    const SettingsValues raw = rawValues(data, size);
    const std::string written = kelvane::encode(raw);
    FUZZ_CHECK(eightCrLfLines(written));
    const SettingsValues reread = kelvane::decode(written);
    FUZZ_CHECK(allValid(reread));
    for (const kelvane::SettingsLine& line : kSettingsLines) {
        if (line.index != nullptr) {
            const int expected =
                kelvane::isValidIndex(line, raw.*line.index) ? raw.*line.index : line.defaultIndex;
            FUZZ_CHECK(reread.*line.index == expected);
        } else {
            FUZZ_CHECK(reread.*line.tick == raw.*line.tick);
        }
    }
    return 0;
}

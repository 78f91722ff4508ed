// The news switch file "v.sz": whatever it holds, the verdict depends only on
// its first non-blank line, not on how the bytes arrive, and the reader never
// reads past its limit.

#include "check.h"
#include "news/switchfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct Reading {
    bool checked;
    std::size_t bytesRead;
};

Reading readInChunks(const std::string& file, std::size_t chunk)
{
    std::size_t offset = 0;
    const bool checked = kelvane::readNewsSwitch([&](char* buffer, std::size_t capacity) {
        const std::size_t n = std::min({capacity, chunk, file.size() - offset});
        std::memcpy(buffer, file.data() + offset, n);
        offset += n;
        return n;
    });
    return {checked, offset};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);

    const Reading whole = readInChunks(file, file.size() + 1);
    FUZZ_CHECK(whole.bytesRead <= kelvane::kSwitchReadLimit);
    for (std::size_t chunk : {1u, 3u, 4096u}) {
        const Reading pieces = readInChunks(file, chunk);
        FUZZ_CHECK(pieces.checked == whole.checked);
        FUZZ_CHECK(pieces.bytesRead <= kelvane::kSwitchReadLimit);
    }

    // A first line the program wrote decides, whatever follows it.
    FUZZ_CHECK(readInChunks("True\r\n" + file, 64).checked);
    FUZZ_CHECK(!readInChunks("False\r\n" + file, 64).checked);
    FUZZ_CHECK(!readInChunks(kelvane::newsSwitchText(false) + file, 64).checked);
    return 0;
}

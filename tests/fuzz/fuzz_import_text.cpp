// The decoder of imported texts: whatever the bytes, it gives text and its
// encoding or one problem, never both; the text holds no replacement
// character (nothing was guessed), and the text of valid UTF-8 comes back
// unchanged.

#include "check.h"
#include "chinese/importtext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool more : {false, true}) {
        const kelvane::ImportedText imported = kelvane::decodeImport(bytes, more);
        if (imported.problem != kelvane::ImportProblem::None) {
            FUZZ_CHECK(imported.text.isEmpty());
            continue;
        }
        FUZZ_CHECK(!imported.text.isEmpty());
        FUZZ_CHECK(imported.encoding == QLatin1String("UTF-8") ||
                   imported.encoding == QLatin1String("GB18030"));
        FUZZ_CHECK(!imported.text.contains(QChar::ReplacementCharacter) ||
                   bytes.contains("\xEF\xBF\xBD"));
        FUZZ_CHECK(imported.cut == more);
        if (!more && imported.encoding == QLatin1String("UTF-8")) {
            QByteArray expected = bytes;
            if (expected.startsWith("\xEF\xBB\xBF")) {
                expected.remove(0, 3);
            }
            FUZZ_CHECK(imported.text.toUtf8() == expected);
        }
    }
    return 0;
}

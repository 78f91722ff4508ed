// The decoder of imported texts: whatever the bytes, it gives text and its
// encoding or one problem, never both; the text holds no replacement
// character (nothing was guessed) and nothing no input method commits (it
// is clean: cleaning it again takes nothing out), and the text of valid
// UTF-8 with nothing to take out comes back unchanged.

#include "check.h"
#include "chinese/cleantext.h"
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
                   imported.encoding == QLatin1String("UTF-16") ||
                   imported.encoding == QLatin1String("GB18030") ||
                   imported.encoding == QLatin1String("Big5"));
        FUZZ_CHECK(imported.encoding != QLatin1String("GB18030") &&
                       imported.encoding != QLatin1String("Big5") ||
                   !imported.text.contains(QChar::ReplacementCharacter));
        FUZZ_CHECK(imported.cut == more);
        const kelvane::CleanedText again = kelvane::cleanText(imported.text);
        FUZZ_CHECK(again.removed == 0 && again.text == imported.text);
        if (!more && imported.encoding == QLatin1String("UTF-8") && imported.removed == 0) {
            QByteArray expected = bytes;
            if (expected.startsWith("\xEF\xBB\xBF")) {
                expected.remove(0, 3);
            }
            const QString decoded = QString::fromUtf8(expected);
            if (decoded.normalized(QString::NormalizationForm_C) == decoded &&
                !decoded.contains(QChar(0x2028)) && !decoded.contains(QChar(0x2029))) {
                FUZZ_CHECK(imported.text.toUtf8() == expected);
            }
        }
    }
    return 0;
}

/*
 * Walks the text one code point at a time, dropping terminal codes (ESC [, parameter bytes
 * 0x20–0x3F, one final byte 0x40–0x7E) and control, format and surrogate characters and
 * U+FFFE/U+FFFF, counting each one dropped. Line and paragraph separators become line breaks. What
 * is kept is rebuilt as UTF-16 and composed to NFC.
 */
#include "chinese/cleantext.h"

#include <QChar>
#include <QList>

namespace kelvane {

namespace {

constexpr char32_t kEscape = 0x1B;

// Neither typed nor layout: no input method commits it.
bool isUntypeable(char32_t c)
{
    // These are control characters but layout, so they stay.
    if (c == U'\t' || c == U'\n' || c == U'\r') {
        return false;
    }
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format ||
           category == QChar::Other_Surrogate || c == 0xFFFE || c == 0xFFFF;
}

} // namespace

CleanedText cleanText(const QString& text)
{
    CleanedText cleaned;
    const QList<uint> characters = text.toUcs4();
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const auto c = static_cast<char32_t>(characters[i]);
        // A lone ESC falls through to isUntypeable and counts as one removed.
        if (c == kEscape && i + 1 < characters.size() && characters[i + 1] == '[') {
            // A terminal's code: ESC [, its parameters, its final character.
            qsizetype end = i + 2;
            while (end < characters.size() && characters[end] >= 0x20 && characters[end] <= 0x3F) {
                ++end;
            }
            // Without a final byte the code still goes: "\x1B[31" at the end removes 4.
            if (end < characters.size() && characters[end] >= 0x40 && characters[end] <= 0x7E) {
                ++end;
            }
            // For "\x1B[31m", end is i+5, so 5 are removed and the loop's ++i resumes after 'm'.
            cleaned.removed += static_cast<int>(end - i);
            i = end - 1;
            continue;
        }
        // Replaced, not counted as removed.
        if (c == 0x2028 || c == 0x2029) {
            kept.append(QLatin1Char('\n'));
            continue;
        }
        if (isUntypeable(c)) {
            ++cleaned.removed;
            continue;
        }
        if (QChar::requiresSurrogates(c)) {
            kept.append(QChar(QChar::highSurrogate(c)));
            kept.append(QChar(QChar::lowSurrogate(c)));
        } else {
            kept.append(QChar(static_cast<char16_t>(c)));
        }
    }
    // A letter and its combining marks as one character where Unicode has it.
    cleaned.text = kept.normalized(QString::NormalizationForm_C);
    return cleaned;
}

} // namespace kelvane

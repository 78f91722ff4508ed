#include "chinese/importtext.h"

#include "chinese/cleantext.h"
#include "chinese/textjudge.h"
#include "chinese/utf8.h"

#include <QStringDecoder>
#include <string_view>

namespace kelvane {

namespace {

// Control bytes no text file holds. Tabs, line and page breaks, the DOS
// end-of-file mark and the escape of terminal colour codes are allowed.
bool holdsBinary(const QByteArray& bytes)
{
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' &&
            c != 0x1A && c != 0x1B) {
            return true;
        }
    }
    return false;
}

ImportedText problem(ImportProblem what)
{
    ImportedText imported;
    imported.problem = what;
    return imported;
}

// Strict UTF-8; with `cut`, a character begun at the very end is dropped.
std::optional<QString> asUtf8(const QByteArray& bytes, bool cut)
{
    std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (cut) {
        view = view.substr(0, completeUtf8Prefix(view));
    }
    const auto decoded = decodeUtf8(view);
    if (!decoded) {
        return std::nullopt;
    }
    // Character by character: QString::fromUcs4 would take a leading U+FEFF
    // (a second mark after the one removed) for a byte-order mark and drop it.
    QString text;
    text.reserve(static_cast<qsizetype>(decoded->size()));
    for (const char32_t c : *decoded) {
        if (QChar::requiresSurrogates(c)) {
            text.append(QChar(QChar::highSurrogate(c)));
            text.append(QChar(QChar::lowSurrogate(c)));
        } else {
            text.append(QChar(static_cast<char16_t>(c)));
        }
    }
    return text;
}

// Strict GB18030 or Big5; with `cut`, a character begun at the very end is
// left in the decoder, never decoded.
std::optional<QString> asDoubleByte(const char* encoding, const QByteArray& bytes, bool cut)
{
    QStringDecoder decoder(encoding,
                           cut ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter)) {
        return std::nullopt;
    }
    return text;
}

// Strict UTF-16 after its mark.
std::optional<QString> asUtf16(QByteArray bytes, bool cut)
{
    const bool little = bytes.startsWith("\xFF\xFE");
    bytes.remove(0, 2);
    if (cut) {
        bytes.chop(bytes.size() % 2);
        // A pair begun at the very end is dropped.
        if (bytes.size() >= 2) {
            const auto high = static_cast<unsigned char>(bytes[bytes.size() - (little ? 1 : 2)]);
            if (high >= 0xD8 && high <= 0xDB) {
                bytes.chop(2);
            }
        }
    }
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || bytes.size() % 2 != 0 || text.contains(QChar::ReplacementCharacter)) {
        return std::nullopt;
    }
    return text;
}

// Below this share of common characters a double-byte reading is no
// Chinese text (a Latin-1 file that happens to decode, a Big5 file read as
// GB18030): genuine texts have more than 95 %.
constexpr double kCommonEnough = 0.75;

} // namespace

double commonCharacterShare(const QByteArray& bytes, const char* encoding)
{
    const bool big5 = qstrcmp(encoding, "Big5") == 0;
    long long characters = 0;
    long long common = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80 || i + 1 >= bytes.size()) {
            ++i;
            continue;
        }
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        ++characters;
        if (!big5 && trail >= 0x30 && trail <= 0x39) {
            i += 4; // GB18030's four bytes: outside GB2312
            continue;
        }
        i += 2;
        if (big5) {
            // A140..A3BF punctuation and symbols, A440..C67E the common
            // characters.
            common += (lead >= 0xA1 && lead <= 0xA2) || (lead >= 0xA4 && lead <= 0xC5) ||
                      (lead == 0xC6 && trail <= 0x7E);
        } else {
            // Row 1 punctuation, row 3 full-width forms, rows 16..55 the
            // first level of characters; A1..FE both.
            common += (lead == 0xA1 || lead == 0xA3 || (lead >= 0xB0 && lead <= 0xD7)) &&
                      trail >= 0xA1 && trail <= 0xFE;
        }
    }
    return characters == 0 ? 0.0 : static_cast<double>(common) / static_cast<double>(characters);
}

ImportedText decodeImport(QByteArray bytes, bool more)
{
    bool cut = more;
    if (bytes.size() > kImportLimit) {
        bytes.truncate(kImportLimit);
        cut = true;
    }
    if (bytes.isEmpty()) {
        return problem(ImportProblem::Empty);
    }
    ImportedText imported;
    imported.cut = cut;
    if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)) ||
        bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4))) {
        return problem(ImportProblem::Encoding); // UTF-32
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const auto text = asUtf16(bytes, cut);
        if (!text) {
            return problem(ImportProblem::Encoding);
        }
        imported.text = *text;
        imported.encoding = QStringLiteral("UTF-16");
    } else {
        if (holdsBinary(bytes)) {
            return problem(ImportProblem::Binary);
        }
        const bool marked = bytes.startsWith("\xEF\xBB\xBF");
        if (marked) {
            bytes.remove(0, 3);
        }
        if (auto text = asUtf8(bytes, cut)) {
            imported.text = *text;
            imported.encoding = QStringLiteral("UTF-8");
        } else if (marked) {
            return problem(ImportProblem::Encoding);
        } else {
            // GB18030 and Big5 share most of their bytes: the one whose
            // reading is common Chinese characters; GB18030 where both are.
            const auto gb = asDoubleByte("GB18030", bytes, cut);
            const auto big5 = asDoubleByte("Big5", bytes, cut);
            const double gbShare = gb ? commonCharacterShare(bytes, "GB18030") : -1;
            const double big5Share = big5 ? commonCharacterShare(bytes, "Big5") : -1;
            if (gbShare >= kCommonEnough && gbShare >= big5Share) {
                imported.text = *gb;
                imported.encoding = QStringLiteral("GB18030");
            } else if (big5Share >= kCommonEnough) {
                imported.text = *big5;
                imported.encoding = QStringLiteral("Big5");
            } else {
                return problem(ImportProblem::Encoding);
            }
        }
    }
    CleanedText cleaned = cleanText(imported.text);
    imported.text = std::move(cleaned.text);
    imported.removed = cleaned.removed;
    if (typedCharacters(imported.text.toStdU32String()).empty()) {
        return problem(ImportProblem::Empty);
    }
    return imported;
}

} // namespace kelvane

#include "chinese/importtext.h"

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

// Strict GB18030; with `cut`, a character begun at the very end is left in
// the decoder, never decoded.
std::optional<QString> asGb18030(const QByteArray& bytes, bool cut)
{
    QStringDecoder decoder("GB18030",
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

} // namespace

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
    // UTF-16 and UTF-32, by their marks: another encoding.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        return problem(ImportProblem::Encoding);
    }
    if (holdsBinary(bytes)) {
        return problem(ImportProblem::Binary);
    }
    ImportedText imported;
    imported.cut = cut;
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    if (marked) {
        bytes.remove(0, 3);
    }
    if (auto text = asUtf8(bytes, cut)) {
        imported.text = *text;
        imported.encoding = QStringLiteral("UTF-8");
    } else if (auto gb = marked ? std::nullopt : asGb18030(bytes, cut)) {
        imported.text = *gb;
        imported.encoding = QStringLiteral("GB18030");
    } else {
        return problem(ImportProblem::Encoding);
    }
    if (typedCharacters(imported.text.toStdU32String()).empty()) {
        return problem(ImportProblem::Empty);
    }
    return imported;
}

} // namespace kelvane

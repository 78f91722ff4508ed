#include "platform/systemfonts.h"

#include "platform/files.h"

#include <QFile>

#ifdef KELVANE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kelvane {

QString systemFaceFor(const QString& family, char32_t character)
{
#ifdef KELVANE_HAVE_FONTCONFIG
    // As the toolkit's own fallback asks: the family, the character and the
    // locale's language, after the system's substitutions.
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    if (pattern == nullptr || charset == nullptr) {
        if (pattern != nullptr) {
            FcPatternDestroy(pattern);
        }
        if (charset != nullptr) {
            FcCharSetDestroy(charset);
        }
        return {};
    }
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcCharSetAddChar(charset, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString found;
    FcChar8* matched = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch) {
        found = QString::fromUtf8(reinterpret_cast<const char*>(matched));
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    return found;
#else
    (void)family;
    (void)character;
    return {};
#endif
}

bool addSystemFontFile(const QString& path)
{
#ifdef KELVANE_HAVE_FONTCONFIG
    if (!isRegularFile(path)) {
        return false; // a FIFO would be waited on for good
    }
    const QByteArray file = QFile::encodeName(path);
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.constData())) ==
           FcTrue;
#else
    (void)path;
    return false;
#endif
}

} // namespace kelvane

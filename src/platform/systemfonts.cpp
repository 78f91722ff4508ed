/*
 * Adds a font file's faces to fontconfig's application fonts for this process, but only after
 * checking that the path is a regular file. Builds without fontconfig always return false.
 */
#include "platform/systemfonts.h"

#include "platform/files.h"

#include <QFile>

#ifdef KELVANE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kelvane {

bool addSystemFontFile(const QString& path)
{
#ifdef KELVANE_HAVE_FONTCONFIG
    if (!isRegularFile(path)) {
        return false; // a FIFO would be waited on for good
    }
    // The path goes through the file-system encoding, because fontconfig takes byte paths.
    const QByteArray file = QFile::encodeName(path);
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.constData())) ==
           FcTrue;
#else
    (void)path;
    return false;
#endif
}

} // namespace kelvane

#include "window/faces.h"

#include "platform/files.h"
#include "platform/qtservices.h"
#include "platform/systemfonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

namespace kelvane {
namespace {

// The families of the cut faces, as scripts/make-fonts names them, and the
// installed face the sans-serif one is cut from.
constexpr char kCutSong[] = "Kelvane Song";
constexpr char kCutSans[] = "Kelvane Sans SC";
constexpr char kSystemSans[] = "Noto Sans CJK SC";

// Whether the cut Song faces are registered: songFont() then names them
// directly.
bool g_cutSongRegistered = false;

// The cut faces the windows use: the Song faces of the captions and the
// sans-serif face of the menus and dialogs.
struct CutFaces {
    struct Face {
        QString family;
        QString file;
        // The system's font configuration took the file.
        bool added = false;
    };
    Face songRegular;
    Face songBold;
    Face sans;
};

} // namespace

QFont songFont(double points, bool bold)
{
    // The cut faces are named by their own family: through "宋体" and its
    // list of substitutes, each font would first ask the system for the
    // fallbacks of a family it does not have and then for those of the cut
    // face, two sorts of every installed font per size and script. Named
    // directly, the system is asked only for a character the cut faces lack.
    QFont font(g_cutSongRegistered ? QString::fromLatin1(kCutSong) : QStringLiteral("宋体"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleHint(QFont::Serif);
    return font;
}

namespace {

// Adds the files of the cut faces to the system's font configuration.
CutFaces prepareCutFaces(const QString& dataFolder)
{
    // The build cuts the faces down to the characters the windows show
    // (字体 in the program's data folder): a few hundred glyphs load and map in a
    // fraction of the whole faces' time and memory. Any other character, or
    // a missing folder, falls back to the installed faces. Adding a face
    // reads it through, so only the faces in use are added.
    const QDir folder(inFolder(dataFolder, QStringLiteral("字体")));
    const auto face = [&folder](const QString& family, const QString& file) {
        const QString path = folder.filePath(file);
        return CutFaces::Face{family, path, addSystemFontFile(path)};
    };
    return CutFaces{
        .songRegular = face(QLatin1String(kCutSong), QStringLiteral("KelvaneSong-Regular.otf")),
        .songBold = face(QLatin1String(kCutSong), QStringLiteral("KelvaneSong-Bold.otf")),
        .sans = face(QLatin1String(kCutSans), QStringLiteral("KelvaneSansSC-Regular.otf")),
    };
}

} // namespace

void useCutFaces(const QString& dataFolder)
{
    const QFont general = QGuiApplication::font();
    const CutFaces faces = prepareCutFaces(dataFolder);
    // The toolkit lists the faces the system's configuration holds when it
    // first lists any; one added after that it is told about itself.
    const QStringList listed = QFontDatabase::families();
    const auto usable = [&listed](const CutFaces::Face& face) {
        if (face.added && listed.contains(face.family)) {
            return true;
        }
        if (!isRegularFile(face.file)) {
            return false; // a FIFO would be waited on for good
        }
        const int id = QFontDatabase::addApplicationFont(face.file);
        return id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty();
    };
    QStringList song;
    const bool songRegular = usable(faces.songRegular);
    g_cutSongRegistered = usable(faces.songBold) && songRegular;
    if (g_cutSongRegistered) {
        song.append(QLatin1String(kCutSong));
    }
    song << QStringLiteral("Noto Serif CJK SC") << QStringLiteral("AR PL UMing CN")
         << QLatin1String(kSystemSans);
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);

    // The interface is Simplified Chinese whatever the locale. Left to the
    // system, the default family (an alias such as "Sans Serif") takes its
    // Chinese from a CJK face chosen by the locale: the Japanese forms under
    // an English or C locale, the Korean ones under a Korean. The default
    // font therefore names the Simplified Chinese face itself, the cut copy
    // first and the installed face after it for any character the copy
    // lacks, for its Latin letters too, as a Chinese desktop draws them. The
    // same faces under every locale: menus and dialogs look alike to the
    // pixel. Named directly, the font needs no resolving of the alias by the
    // toolkit either: that loaded a face never drawn and sorted every
    // installed face twice.
    QStringList families;
    if (usable(faces.sans)) {
        families << faces.sans.family;
    }
    families << QLatin1String(kSystemSans);
    // A font naming the default family itself (a desktop theme's font for
    // menus may) reaches the same faces by substitution.
    QStringList substitutes = families;
    substitutes.removeAll(general.family());
    QFont::insertSubstitutions(general.family(), substitutes);
    // The default font names them itself. Set as the toolkit's default
    // only: a theme's fonts for particular kinds of widget stay theirs.
    QFont font = general;
    font.setFamilies(families);
    QGuiApplication::setFont(font);
}

} // namespace kelvane

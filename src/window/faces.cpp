#include "window/faces.h"

#include "platform/qtservices.h"
#include "platform/systemfonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstring>
#include <optional>

namespace kelvane {
namespace {

// The families of the cut faces, as scripts/make-fonts names them.
constexpr char kCutSong[] = "Kelvane Song";
// "Kelvane Sans SC" is cut from "Noto Sans CJK SC", and so on; the files
// are named as scripts/make-fonts writes them.
constexpr char kCutSans[] = "Kelvane Sans";
constexpr char kSystemSans[] = "Noto Sans CJK";
// "Kelvane Sans Latin" is cut from the face the menus' Latin letters come from.
constexpr char kCutLatin[] = "Kelvane Sans Latin";
constexpr char kSystemLatin[] = "DejaVu Sans";

// Whether the cut Song faces are registered: songFont() then names them
// directly.
bool g_cutSongRegistered = false;

// The cut faces the windows use with a default family: the Song faces, and
// the cut copies of the faces the system picks for the default family's
// Latin letters and its Chinese.
struct CutFaces {
    struct Face {
        QString family;
        QString file;
        // The system's font configuration took the file.
        bool added = false;
    };
    // The face the system resolves the default family to; the family
    // itself where the system cannot tell.
    QString resolved;
    Face songRegular;
    Face songBold;
    std::optional<Face> chinese;
    std::optional<Face> latin;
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

// Chooses the cut faces for `defaultFamily` and adds their files to the
// system's font configuration.
CutFaces prepareCutFaces(const QString& dataFolder, const QString& defaultFamily)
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
    CutFaces faces;
    faces.songRegular = face(QLatin1String(kCutSong), QStringLiteral("KelvaneSong-Regular.otf"));
    faces.songBold = face(QLatin1String(kCutSong), QStringLiteral("KelvaneSong-Bold.otf"));

    // The default family is an alias such as "Sans Serif" that only the
    // system resolves, to a face with no Chinese: the system takes that from
    // a CJK face that depends on the locale (the Japanese or the Simplified
    // Chinese forms). Where these faces were cut too, the default font names
    // the cut copies, the Latin one first, and the faces themselves follow
    // for any character the copies lack. Named directly, the font needs no
    // resolving of the alias by the toolkit: that loaded a face never drawn
    // and sorted every installed face twice.
    // Where the system cannot tell, the family is taken as it is named.
    const QString matched = systemFaceFor(defaultFamily, U'A');
    faces.resolved = matched.isEmpty() ? defaultFamily : matched;
    const QString cjk = systemFaceFor(faces.resolved, U'文');
    if (cjk.startsWith(QLatin1String(kSystemSans))) {
        const QString region = cjk.mid(static_cast<int>(std::strlen(kSystemSans))).trimmed();
        if (!region.isEmpty()) {
            faces.chinese = face(QLatin1String(kCutSans) + QLatin1Char(' ') + region,
                                 QStringLiteral("KelvaneSans%1-Regular.otf").arg(region));
        }
    }
    if (faces.resolved != defaultFamily && faces.resolved == QLatin1String(kSystemLatin)) {
        faces.latin = face(QLatin1String(kCutLatin), QStringLiteral("KelvaneSansLatin-Book.ttf"));
    }
    return faces;
}

} // namespace

void useCutFaces(const QString& dataFolder)
{
    const QFont general = QGuiApplication::font();
    const CutFaces faces = prepareCutFaces(dataFolder, general.family());
    // The toolkit lists the faces the system's configuration holds when it
    // first lists any; one added after that it is told about itself.
    const QStringList listed = QFontDatabase::families();
    const auto usable = [&listed](const CutFaces::Face& face) {
        if (face.added && listed.contains(face.family)) {
            return true;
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
         << QStringLiteral("Noto Sans CJK SC");
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);

    const QString cutCjk =
        faces.chinese && usable(*faces.chinese) ? faces.chinese->family : QString();
    const bool cutLatin = faces.latin && usable(*faces.latin);
    if (cutCjk.isEmpty() && !cutLatin) {
        return;
    }
    QStringList families{cutLatin ? QString::fromLatin1(kCutLatin) : faces.resolved};
    if (!cutCjk.isEmpty()) {
        families << cutCjk;
    }
    if (cutLatin) {
        families << faces.resolved;
    }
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

#include "chinese/editions.h"
#include "chinese/radicals.h"
#include "fakes.h"
#include "window/faces.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <ostream>

#include <gtest/gtest.h>

namespace kelvane::test {
namespace {

// The faces that draw each character of `text` in `font`, in order.
QStringList facesDrawing(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            // Glyph 0 is the empty box of a face that lacks the character.
            faces.append(glyph == 0 ? QStringLiteral("(none)") : run.rawFont().familyName());
        }
    }
    return faces;
}

// Menus: the default font. Theme: a font naming the default family itself,
// as a desktop theme's font for menus may.
enum class Font { Song, SongBold, Menus, Theme };

struct Drawn {
    const char* name;
    Font font;
    double points; // of the Song fonts
    const char16_t* text;
    const char* face; // that draws every character: a pattern of its family
    friend void PrintTo(const Drawn& drawn, std::ostream* out) { *out << drawn.name; }
};

QFont fontOf(const Drawn& drawn)
{
    switch (drawn.font) {
    case Font::Song:
    case Font::SongBold:
        return songFont(drawn.points, drawn.font == Font::SongBold);
    case Font::Theme:
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    case Font::Menus:
        break;
    }
    return QGuiApplication::font();
}

// Only regular files are read from 字体: a FIFO there is never opened (the
// window would wait for it before its first paint), and the installed
// faces draw instead.
TEST(CutFacesFolder, FifosInPlaceOfTheFacesAreNeverOpened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("字体")));
    std::vector<std::unique_ptr<WatchedFifo>> fifos;
    QStringList names{QStringLiteral("KelvaneSong-Regular.otf"),
                      QStringLiteral("KelvaneSong-Bold.otf"),
                      QStringLiteral("KelvaneSansLatin-Book.ttf")};
    for (const char* region : {"SC", "TC", "HK", "JP", "KR"}) {
        names << QStringLiteral("KelvaneSans%1-Regular.otf").arg(QLatin1String(region));
    }
    for (const QString& name : names) {
        fifos.push_back(
            std::make_unique<WatchedFifo>(folder.filePath(QStringLiteral("字体/") + name)));
        ASSERT_TRUE(fifos.back()->made());
    }
    useCutFaces(folder.path() + QLatin1Char('/'));
    for (std::size_t i = 0; i < fifos.size(); ++i) {
        EXPECT_EQ(fifos[i]->opened(), 0) << names[static_cast<qsizetype>(i)].toStdString();
    }
    EXPECT_FALSE(QFontInfo(songFont(12, false)).family().startsWith(QLatin1String("Kelvane")));
}

// Whether the toolkit lists the cut faces; window.CutFaces asks for them
// (KELVANE_TEST_CUT_FACES), and there their absence fails the test.
bool cutFacesRegistered(const QStringList& families)
{
    const bool registered = families.contains(QStringLiteral("Kelvane Song"));
    if (!registered && qEnvironmentVariableIsSet("KELVANE_TEST_CUT_FACES")) {
        ADD_FAILURE() << "the cut faces were asked for, but the toolkit does not list them";
    }
    return registered;
}

// Outside the cut, an installed face still draws it, never an empty box.
constexpr char kInstalledFace[] = "(?!Kelvane |\\(none\\)).+";

class CutFaces : public ::testing::TestWithParam<Drawn> {
protected:
    void SetUp() override
    {
        if (!cutFacesRegistered(QFontDatabase::families())) {
            GTEST_SKIP() << "the cut faces are registered only in window.CutFaces";
        }
    }
};

TEST_P(CutFaces, EachCharacterIsDrawnByTheFaceItIsCutFor)
{
    const Drawn& drawn = GetParam();
    const QFont font = fontOf(drawn);
    if (drawn.font != Font::Menus && drawn.font != Font::Theme) {
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Kelvane Song"));
        EXPECT_EQ(QFontInfo(font).bold(), drawn.font == Font::SongBold);
    }
    const QString text = QString::fromUtf16(drawn.text);
    const QStringList faces = facesDrawing(font, text);
    ASSERT_EQ(faces.size(), text.size());
    // A face reached through a substitution goes by the name in lower case.
    const QRegularExpression face(
        QRegularExpression::anchoredPattern(QString::fromLatin1(drawn.face)),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& drawnBy : faces) {
        EXPECT_TRUE(face.match(drawnBy).hasMatch())
            << text.toStdString() << " by " << drawnBy.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Captions, CutFaces,
    ::testing::Values(Drawn{"PanelCaption", Font::SongBold, 10.5, u"练习级别", "Kelvane Song"},
                      Drawn{"Value", Font::SongBold, 12, u"个/分", "Kelvane Song"},
                      Drawn{"KeyCap", Font::Song, 12, u"W", "Kelvane Song"},
                      // Not in any text of the program, so not in the cut.
                      Drawn{"RareCharacter", Font::SongBold, 12, u"龘", kInstalledFace},
                      Drawn{"RareCharacterRegular", Font::Song, 10.5, u"鼗", kInstalledFace},
                      // The menus: Latin letters and Chinese from the cut
                      // Simplified Chinese face, whatever the locale.
                      Drawn{"MenuLetters", Font::Menus, 0, u"Alt+A (F)", "Kelvane Sans SC"},
                      Drawn{"MenuCaption", Font::Menus, 0, u"文件", "Kelvane Sans SC"},
                      // Beyond ASCII, the cut keeps the letters English asks for.
                      Drawn{"MenuAccentedLetter", Font::Menus, 0, u"é", "Kelvane Sans SC"},
                      // Beyond the cut, the installed Simplified Chinese face.
                      Drawn{"MenuRareLetter", Font::Menus, 0, u"ß", "Noto Sans CJK SC"},
                      Drawn{"MenuRareCharacter", Font::Menus, 0, u"龘", "Noto Sans CJK SC"},
                      Drawn{"ThemeLetters", Font::Theme, 0, u"Alt+A (F)", "Kelvane Sans SC"},
                      Drawn{"ThemeCaption", Font::Theme, 0, u"文件", "Kelvane Sans SC"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt shares a face's engine between Latin and Chinese text only for a face
// that writes Latin; otherwise every size of a face drawing both loads twice.
TEST(CutFacesWriting, EveryRegisteredCutFaceWritesLatin)
{
    const QStringList families = QFontDatabase::families();
    if (!cutFacesRegistered(families)) {
        GTEST_SKIP() << "the cut faces are registered only in window.CutFaces";
    }
    for (const QString& family : families) {
        if (family.startsWith(QLatin1String("Kelvane "))) {
            EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin))
                << family.toStdString();
        }
    }
}

// The radical drill shows every radical of both editions, from the CJK
// Radicals Supplement, the CJK Strokes and Extension B too, large and bold:
// each is drawn by the cut face, never by an installed one or as a box.
TEST(CutFacesWriting, EveryRadicalOfTheDrill)
{
    if (!cutFacesRegistered(QFontDatabase::families())) {
        GTEST_SKIP() << "the cut faces are registered only in window.CutFaces";
    }
    const QFont font = songFont(54, true);
    for (const Edition edition : {Edition::E86, Edition::E98}) {
        for (const Radical& radical : radicals(edition)) {
            const QString glyph = QString::fromUtf8(radical.glyph.data(),
                                                    static_cast<qsizetype>(radical.glyph.size()));
            EXPECT_EQ(facesDrawing(font, glyph), QStringList{QStringLiteral("Kelvane Song")})
                << radical.glyph << " U+" << std::hex << glyph.toUcs4().value(0);
        }
    }
}

} // namespace
} // namespace kelvane::test

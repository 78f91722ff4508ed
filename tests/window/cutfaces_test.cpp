#include "window/widgets.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>
#include <ostream>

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

struct Drawn {
    const char* name;
    double points;
    bool bold;
    const char16_t* text;
    bool byTheCutFace; // else by an installed face
    friend void PrintTo(const Drawn& drawn, std::ostream* out) { *out << drawn.name; }
};

class CutFaces : public ::testing::TestWithParam<Drawn> {
protected:
    void SetUp() override
    {
        if (!QFontDatabase::families().contains(QStringLiteral("Kelvane Song"))) {
            GTEST_SKIP() << "the cut faces are registered only in window.CutFaces";
        }
    }
};

TEST_P(CutFaces, EachCharacterIsDrawnByAFace)
{
    const Drawn& drawn = GetParam();
    const QFont font = songFont(drawn.points, drawn.bold);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Kelvane Song"));
    EXPECT_EQ(QFontInfo(font).bold(), drawn.bold);
    const QString text = QString::fromUtf16(drawn.text);
    const QStringList faces = facesDrawing(font, text);
    ASSERT_EQ(faces.size(), text.size());
    for (const QString& face : faces) {
        if (drawn.byTheCutFace) {
            EXPECT_EQ(face, QStringLiteral("Kelvane Song")) << text.toStdString();
        } else {
            // Outside the cut, an installed face still draws it.
            EXPECT_NE(face, QStringLiteral("Kelvane Song")) << text.toStdString();
            EXPECT_NE(face, QStringLiteral("(none)")) << text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Captions, CutFaces,
    ::testing::Values(Drawn{"PanelCaption", 10.5, true, u"练习级别", true},
                      Drawn{"Value", 12, true, u"个/分", true},
                      Drawn{"KeyCap", 12, false, u"W", true},
                      // Not in any text of the program, so not in the cut.
                      Drawn{"RareCharacter", 12, true, u"龘", false},
                      Drawn{"RareCharacterRegular", 10.5, false, u"鼗", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvane::test

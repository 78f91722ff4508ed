// Every caption of the main window is drawn whole: no label's box cuts the
// ink of its glyphs, at scale 1 and at scale 2: the labels of the window
// description, the menu bar's captions with their access keys' underlines,
// every legend of the key caps, and what the Chinese drills show.

#include "chinese/editions.h"
#include "chinese/messages.h"
#include "chinese/mnemonics.h"
#include "chinese/radicals.h"
#include "engine/stylesets.h"
#include "fakes.h"
#include "keyboard/keytable.h"
#include "window/controls.h"
#include "window/displaystyles.h"
#include "window/textpractice.h"
#include "window/widgets.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstring>
#include <vector>

namespace kelvane::test {
namespace {

// Adds to `found` the columns where row `y` of `a` differs from `b`. A row
// alike is passed over whole: most of a caption's paper is blank.
void addDiffering(const QRgb* a, const QRgb* b, int width, int y, QRect& found)
{
    if (std::memcmp(a, b, static_cast<std::size_t>(width) * sizeof(QRgb)) == 0) {
        return;
    }
    int first = 0;
    while (a[first] == b[first]) {
        ++first;
    }
    int last = width - 1;
    while (a[last] == b[last]) {
        --last;
    }
    found |= QRect(first, y, last - first + 1, 1);
}

// The rows and columns where `a` and `b` (of one size) differ, in device
// pixels; empty where they are alike.
QRect differing(const QImage& a, const QImage& b)
{
    QRect found;
    for (int y = 0; y < a.height(); ++y) {
        addDiffering(reinterpret_cast<const QRgb*>(a.constScanLine(y)),
                     reinterpret_cast<const QRgb*>(b.constScanLine(y)), a.width(), y, found);
    }
    return found;
}

// The rows and columns of `image` that hold ink (any pixel not white), in
// device pixels; empty where there is none.
QRect inkOf(const QImage& image)
{
    const std::vector<QRgb> white(static_cast<std::size_t>(image.width()), qRgb(255, 255, 255));
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        addDiffering(reinterpret_cast<const QRgb*>(image.constScanLine(y)), white.data(),
                     image.width(), y, ink);
    }
    return ink;
}

QImage whitePaper(QSize logical, qreal scale)
{
    QImage image(logical * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

// The ink of `label`'s caption as the label draws it inside its border, and
// as the same caption comes out drawn with room all around, both at `scale`
// in black on white.
struct Drawn {
    QRect inBox;
    QRect free;
};

Drawn draw(QLabel* label, qreal scale)
{
    // Black on white, drawn with its caption and without: the pixels that
    // differ are the caption's, whatever the border and background.
    const QPalette palette = label->palette();
    const bool filled = label->autoFillBackground();
    QPalette blackOnWhite = palette;
    blackOnWhite.setColor(QPalette::Window, Qt::white);
    blackOnWhite.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(blackOnWhite);
    label->setAutoFillBackground(true);
    const QString text = label->text();
    QImage boxed = whitePaper(label->size(), scale);
    label->render(&boxed);
    label->setText(QString());
    QImage bare = whitePaper(label->size(), scale);
    label->render(&bare);
    label->setText(text);
    label->setPalette(palette);
    label->setAutoFillBackground(filled);
    const QRect inBox = differing(boxed, bare);

    // Drawn alone, at the size and narrowing the label draws it, on one
    // line unless the label breaks its lines. Leading blanks only move the
    // ink, by a fraction of a pixel that may widen it by a column: a caption
    // on one line is drawn from its first character.
    // The paper is the caption's line box with a font size of room on every
    // side, where the ink of any glyph ends.
    const auto* own = dynamic_cast<const Label*>(label);
    const QFont font = own != nullptr ? own->captionFont() : label->font();
    const qreal narrowing = own != nullptr ? own->captionNarrowing() : 1.0;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip |
                      (label->wordWrap() ? Qt::TextWordWrap : 0) |
                      (text.contains(QLatin1Char('&')) ? Qt::TextShowMnemonic : 0);
    const QString caption = label->wordWrap() ? text : QString(text).trimmed();
    const int width = label->wordWrap() ? label->contentsRect().width() : 100000;
    const QRect lines = QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), flags, caption);
    const int room = QFontInfo(font).pixelSize() + 4;
    QImage free = whitePaper(
        QSize(qCeil(lines.right() * narrowing) + 2 * room, lines.bottom() + 2 * room), scale);
    {
        QPainter painter(&free);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.translate(room, room);
        painter.scale(narrowing, 1.0);
        painter.drawText(QRect(0, 0, width, lines.bottom() + 1), flags, caption);
    }
    const QRect ink = inkOf(free);
    EXPECT_TRUE(free.rect().adjusted(1, 1, -1, -1).contains(ink))
        << label->text().toStdString() << ": the paper cut the ink drawn alone";
    return {inBox, ink};
}

QString nameOf(const QLabel* label)
{
    return label->property("vbName").toString() + QLatin1Char('(') +
           label->property("vbIndex").toString() + QStringLiteral(") \"") + label->text() +
           QLatin1Char('"');
}

bool isKeyLegend(const QLabel* label)
{
    const QString name = label->property("vbName").toString();
    return name == QLatin1String("Label4") || name == QLatin1String("Label5") ||
           name == QLatin1String("Label6");
}

class CaptionInk : public WindowTest, public ::testing::WithParamInterface<qreal> {
protected:
    // Every label showing a caption keeps all of it: as many rows and
    // columns of ink as the caption drawn with room to spare. A key's
    // legend is drawn no smaller than kSmallestLegend of its size; one
    // taller than its label even so is cut by it, and then fills its rows.
    void expectEveryCaptionWhole(const QList<QLabel*>& labels)
    {
        for (QLabel* label : labels) {
            if (label->text().trimmed().isEmpty()) {
                continue;
            }
            const std::string name = nameOf(label).toStdString() + " in " +
                                     std::to_string(label->width()) + "x" +
                                     std::to_string(label->height());
            const Drawn ink = draw(label, GetParam());
            EXPECT_FALSE(ink.free.isEmpty()) << name;
            bool cut = false;
            if (isKeyLegend(label)) {
                const auto* own = dynamic_cast<const Label*>(label);
                ASSERT_NE(own, nullptr) << name;
                const int designed = QFontInfo(label->font()).pixelSize();
                const int drawn = QFontInfo(own->captionFont()).pixelSize();
                EXPECT_GE(drawn, qRound(designed * kSmallestLegend)) << name << ": drawn smaller";
                cut = drawn == qRound(designed * kSmallestLegend);
            }
            if (cut && ink.inBox.height() < ink.free.height()) {
                EXPECT_GE(ink.inBox.height(), qFloor(label->contentsRect().height() * GetParam()))
                    << name << ": cut, yet rows left empty";
            } else {
                EXPECT_GE(ink.inBox.height(), ink.free.height()) << name << ": rows of ink";
            }
            EXPECT_GE(ink.inBox.width(), ink.free.width()) << name << ": columns of ink";
        }
    }
};

TEST_P(CaptionInk, EveryLabelAsDesigned)
{
    window().show();
    expectEveryCaptionWhole(window().findChildren<QLabel*>());
}

// The grave accent's legend (21 pixels in a label 5 pixels high) is a
// stroke a learner reads, running down to the right, never a grey dot.
TEST_P(CaptionInk, TheGraveAccentIsAStroke)
{
    window().show();
    Label* grave = window().keyboard().Label5(192);
    ASSERT_NE(grave, nullptr);
    const qreal scale = GetParam();
    QPalette blackOnWhite = grave->palette();
    blackOnWhite.setColor(QPalette::Window, Qt::white);
    blackOnWhite.setColor(QPalette::WindowText, Qt::black);
    grave->setPalette(blackOnWhite);
    QImage drawn = whitePaper(grave->size(), scale);
    grave->render(&drawn);
    // The first dark pixel of each row that has one.
    std::vector<int> leftmost;
    int dark = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        int first = -1;
        for (int x = drawn.width() - 1; x >= 0; --x) {
            if (qGray(drawn.pixel(x, y)) < 128) {
                first = x;
                ++dark;
            }
        }
        if (first >= 0) {
            leftmost.push_back(first);
        }
    }
    ASSERT_GE(leftmost.size(), static_cast<std::size_t>(qRound(3 * scale))) << "rows of dark ink";
    EXPECT_GE(dark, qRound(4 * scale * scale)) << "dark pixels";
    EXPECT_GT(leftmost.back(), leftmost.front()) << "its lowest row lies right of its highest";
}

// The captions a run writes: the panel's widest numbers, every title, every
// falling target in its size, the countdown's digits.
TEST_P(CaptionInk, EveryCaptionARunShows)
{
    window().show();
    Controls& c = controls();
    const char* widest[] = {"20", "99999", "59", "99999", "99999", "100", "99", "999"};
    for (std::size_t i = 0; i < c.Label3.size(); ++i) {
        c.Label3[i]->setCaption(QString::fromLatin1(widest[i]));
    }
    c.Label2[kTenthsLabel]->setCaption(QStringLiteral("9"));
    c.daojishi[2]->setCaption(QStringLiteral("4"));
    c.daojishi[4]->setCaption(QStringLiteral("4"));
    QList<QLabel*> labels(c.Label3.begin(), c.Label3.end());
    labels << c.Label2[kTenthsLabel] << c.daojishi[2] << c.daojishi[4];
    expectEveryCaptionWhole(labels);

    for (const DisplayStyle& style : kDisplayStyles) {
        if (style.kind == StyleKind::Separator) {
            continue;
        }
        c.Label1->setCaption(QString::fromStdString(styleTitle(style.caption)));
        expectEveryCaptionWhole({c.Label1});
    }

    Label* falling = c.xialuozifu;
    for (int code = 0; code <= 126; ++code) {
        const QString caption = QString::fromStdString(fallingCaption(TargetCode{code}));
        if (caption.isEmpty()) {
            continue;
        }
        QFont font = falling->font();
        font.setPointSizeF(isLongNameCode(TargetCode{code}) ? 38 : 48); // as zifu draws it
        falling->setFont(font);
        falling->setCaption(caption);
        expectEveryCaptionWhole({falling});
    }
}

// The Chinese drills' captions: every radical of both editions shown large,
// a character of the character drill with the codes typed under it and its
// note after a miss, and the text drill's lines around the passage.
TEST_P(CaptionInk, EveryCaptionOfTheChineseDrills)
{
    window().show();
    Controls& c = controls();
    for (Label* label : {c.zigen, c.bianma, c.shuoming}) {
        label->show();
    }
    for (const Edition edition : {Edition::E86, Edition::E98}) {
        for (const Radical& radical : radicals(edition)) {
            c.zigen->setCaption(QString::fromUtf8(radical.glyph.data(),
                                                  static_cast<qsizetype>(radical.glyph.size())));
            expectEveryCaptionWhole({c.zigen});
        }
    }
    // Characters that fill their square to the edges, and codes with the
    // letters that reach lowest and widest.
    for (const char* character : {"鼎", "爨", "戆", "一", "乙"}) {
        c.zigen->setCaption(QString::fromUtf8(character));
        expectEveryCaptionWhole({c.zigen});
    }
    for (const char* typed : {"w", "mwmw", "jgpq", "yyyy", "ftdq"}) {
        c.bianma->setCaption(QString::fromLatin1(typed));
        expectEveryCaptionWhole({c.bianma});
    }
    // A missed code's note: the code, then each of its keys with its rhyme,
    // here the four keys with the longest rhymes, as the window writes it.
    std::vector<std::pair<std::size_t, char>> rhymes;
    for (char key = 'A'; key <= 'Y'; ++key) {
        rhymes.emplace_back(mnemonicEntry(Edition::E86, key).size(), key);
    }
    std::sort(rhymes.rbegin(), rhymes.rend());
    QString note;
    for (std::size_t i = 0; i < 4; ++i) {
        note += QChar::fromLatin1(static_cast<char>(rhymes[i].second - 'A' + 'a'));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string_view entry = mnemonicEntry(Edition::E86, rhymes[i].second);
        note += QLatin1Char('\n') + QChar::fromLatin1(rhymes[i].second) + QLatin1Char(' ') +
                QString::fromUtf8(entry.substr(entry.find(' ') + 1));
    }
    c.shuoming->setCaption(note);
    expectEveryCaptionWhole({c.shuoming});

    TextPractice& text = window().textPractice();
    text.show();
    text.showMessage(QString::fromStdString(
        poemsUnreadableMessage("/usr/share/games/fortunes/zh/唐诗三百首（全）.txt")));
    text.showFigures(QStringLiteral("速度 120.5 字/分   正确率 99.5%   回改 12   击键 —   码长 —"));
    text.showPassage(QStringLiteral("《静夜思》 李白（唐）"), nullptr);
    text.grab(); // lays out its lines
    expectEveryCaptionWhole(text.findChildren<QLabel*>());
}

INSTANTIATE_TEST_SUITE_P(Scale, CaptionInk, ::testing::Values(1.0, 2.0));

} // namespace
} // namespace kelvane::test

// Every caption of the main window is drawn whole: no label's box cuts the
// ink of its glyphs, at scale 1 and at scale 2: the labels of the window
// description, the menu bar's captions with their access keys' underlines,
// every legend of the key caps, and what the Chinese drills show.

#include "chinese/messages.h"
#include "chinese/mnemonics.h"
#include "chinese/radicals.h"
#include "engine/stylesets.h"
#include "fakes.h"
#include "window/controls.h"
#include "window/displaystyles.h"
#include "window/textpractice.h"
#include "window/widgets.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace kelvane::test {
namespace {

// The rows and columns of `image` that hold ink (any pixel not white), in
// device pixels; empty where there is none.
QRect inkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != qRgb(255, 255, 255)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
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
    QRect inBox;
    for (int y = 0; y < boxed.height(); ++y) {
        const auto* with = reinterpret_cast<const QRgb*>(boxed.constScanLine(y));
        const auto* without = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        for (int x = 0; x < boxed.width(); ++x) {
            if (with[x] != without[x]) {
                inBox |= QRect(x, y, 1, 1);
            }
        }
    }

    // Drawn alone, at the size and narrowing the label draws it, on one
    // line unless the label breaks its lines. Leading blanks only move the
    // ink, by a fraction of a pixel that may widen it by a column: a caption
    // on one line is drawn from its first character.
    const auto* own = dynamic_cast<const Label*>(label);
    const int room = 4 * label->height() + 40;
    QImage free = whitePaper(label->size() + QSize(2 * room, 2 * room), scale);
    {
        QPainter painter(&free);
        painter.setFont(own != nullptr ? own->captionFont() : label->font());
        painter.setPen(Qt::black);
        painter.translate(room, room);
        painter.scale(own != nullptr ? own->captionNarrowing() : 1.0, 1.0);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip |
                          (label->wordWrap() ? Qt::TextWordWrap : 0) |
                          (text.contains(QLatin1Char('&')) ? Qt::TextShowMnemonic : 0);
        const int width = label->wordWrap() ? label->contentsRect().width() : 2 * room;
        painter.drawText(QRect(0, 0, width, 2 * room), flags,
                         label->wordWrap() ? text : QString(text).trimmed());
    }
    return {inBox, inkOf(free)};
}

QString nameOf(const QLabel* label)
{
    return label->property("vbName").toString() + QLatin1Char('(') +
           label->property("vbIndex").toString() + QStringLiteral(") \"") + label->text() +
           QLatin1Char('"');
}

class CaptionInk : public WindowTest, public ::testing::WithParamInterface<qreal> {
protected:
    // Every label showing a caption keeps all of it: as many rows and
    // columns of ink as the caption drawn with room to spare.
    void expectEveryCaptionWhole(const QList<QLabel*>& labels)
    {
        for (QLabel* label : labels) {
            if (label->text().trimmed().isEmpty()) {
                continue;
            }
            const Drawn ink = draw(label, GetParam());
            EXPECT_FALSE(ink.free.isEmpty()) << nameOf(label).toStdString();
            EXPECT_GE(ink.inBox.height(), ink.free.height())
                << nameOf(label).toStdString() << " in " << label->width() << "x" << label->height()
                << ": rows of ink";
            EXPECT_GE(ink.inBox.width(), ink.free.width())
                << nameOf(label).toStdString() << " in " << label->width() << "x" << label->height()
                << ": columns of ink";
        }
    }
};

TEST_P(CaptionInk, EveryLabelAsDesigned)
{
    window().show();
    expectEveryCaptionWhole(window().findChildren<QLabel*>());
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

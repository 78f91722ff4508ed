#include "fakes.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <functional>
#include <utility>

namespace kelvane::test {
namespace {

constexpr int kG = 71;
constexpr int kS = 83;
constexpr int kZ = 90;
constexpr int kDigit1 = 49;

class MnemonicTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window().Timer5_Timer();
        for (auto& player : players) {
            player.calls.clear();
        }
        // Every test here works through the key caps: without them it fails.
        for (int index : {kG, kS, kZ, kDigit1}) {
            ASSERT_NE(window().keyboard().Label4(index), nullptr) << "no key cap " << index;
        }
    }
    Label* key(int index) { return window().keyboard().Label4(index); }
    Label* tip() { return controls().Label8; }
    QString recording(const char* edition, const char* name) const
    {
        return folder.path() + QStringLiteral("/声音/五笔口诀/五笔口诀%1版/%2")
                                   .arg(QLatin1String(edition), QLatin1String(name));
    }
    // The pointer moves over a control, as the window receives it.
    static void pointerOver(QWidget* widget)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    void hover(int index) { pointerOver(key(index)); }
    void click(int index)
    {
        players[kMnemonicChannel].calls.clear();
        QTest::mouseClick(key(index), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    }
};

struct HoverCase {
    int edition; // banci1 item: 0 is 86, 1 is 98
    int key;
    QString tip;       // empty: the tip is hidden
    QString recording; // empty: a click plays nothing
};

TEST_F(MnemonicTest, HoverShowsAndClickPlaysTheKeysMnemonic)
{
    const std::vector<HoverCase> cases = {
        {1, kG, QStringLiteral("11G 王旁青头五夫一"), recording("98", "11G")},
        {0, kG, QStringLiteral("11G 王旁青头兼五一"), recording("86", "11G")},
        {0, kS, QStringLiteral("14S 木丁西"), recording("86", "14S")},
        {1, kS, QStringLiteral("14S 木丁西甫一四里"), recording("98", "14S")},
        {0, kZ, {}, {}},
        {1, kZ, {}, {}},
        {0, kDigit1, {}, {}},
        {1, kDigit1, {}, {}},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("edition item %1, key %2").arg(c.edition).arg(c.key).toStdString());
        controls().banci1[c.edition]->trigger();
        hover(kG); // the tip is up before each case
        hover(c.key);
        if (c.tip.isEmpty()) {
            EXPECT_TRUE(tip()->isHidden());
        } else {
            EXPECT_FALSE(tip()->isHidden());
            EXPECT_EQ(tip()->text(), c.tip);
            // Just above the key, sized to its caption, 240 twips tall.
            EXPECT_EQ(tip()->x(), key(c.key)->x());
            EXPECT_EQ(tip()->y(), key(c.key)->y() - 16);
            EXPECT_EQ(tip()->height(), 16);
            EXPECT_GE(tip()->width(), QFontMetrics(tip()->captionFont()).horizontalAdvance(c.tip));
        }
        click(c.key);
        if (c.recording.isEmpty()) {
            EXPECT_TRUE(players[kMnemonicChannel].calls.empty());
        } else {
            EXPECT_EQ(players[kMnemonicChannel].calls,
                      (std::vector<PlayerCall>{{PlayerCall::Stop, {}},
                                               {PlayerCall::Open, c.recording},
                                               {PlayerCall::Play, {}}}));
        }
        for (int other : {0, 1, 3}) {
            EXPECT_TRUE(players[other].calls.empty());
        }
    }
}

// One click plays the rhyme once. A click is a left press and release on
// the same key cap; the release that ends a double click is no second click.
TEST_F(MnemonicTest, OneRhymePerClick)
{
    struct Case {
        const char* name;
        std::function<void()> gesture;
        int plays;
    };
    const QPoint inside(2, 2);
    const std::vector<Case> cases = {
        {"click", [&] { QTest::mouseClick(key(kG), Qt::LeftButton, {}, inside); }, 1},
        {"double click: press, release, press, double click, release",
         [&] {
             QTest::mouseClick(key(kG), Qt::LeftButton, {}, inside);
             QTest::mousePress(key(kG), Qt::LeftButton, {}, inside);
             QTest::mouseDClick(key(kG), Qt::LeftButton, {}, inside);
             QTest::mouseRelease(key(kG), Qt::LeftButton, {}, inside);
         },
         1},
        {"double click without the second press",
         [&] {
             QTest::mouseClick(key(kG), Qt::LeftButton, {}, inside);
             QTest::mouseDClick(key(kG), Qt::LeftButton, {}, inside);
             QTest::mouseRelease(key(kG), Qt::LeftButton, {}, inside);
         },
         1},
        {"two clicks",
         [&] {
             QTest::mouseClick(key(kG), Qt::LeftButton, {}, inside);
             QTest::mouseClick(key(kG), Qt::LeftButton, {}, inside);
         },
         2},
        {"pressed on G, released over S",
         [&] {
             QTest::mousePress(key(kG), Qt::LeftButton, {}, inside);
             QTest::mouseRelease(key(kG), Qt::LeftButton, {},
                                 key(kG)->mapFromGlobal(key(kS)->mapToGlobal(inside)));
         },
         0},
        {"pressed on the frame, released over G",
         [&] {
             QTest::mousePress(controls().Frame2, Qt::LeftButton, {}, inside);
             QTest::mouseRelease(controls().Frame2, Qt::LeftButton, {},
                                 controls().Frame2->mapFromGlobal(key(kG)->mapToGlobal(inside)));
         },
         0},
        {"middle click", [&] { QTest::mouseClick(key(kG), Qt::MiddleButton, {}, inside); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        players[kMnemonicChannel].calls.clear();
        c.gesture();
        EXPECT_EQ(players[kMnemonicChannel].played().size(), static_cast<std::size_t>(c.plays));
    }
}

// The rows of `image` holding ink: a pixel of another colour than `paper`.
// First and last such row, or {-1, -1} where there is none.
std::pair<int, int> inkRows(const QImage& image, QRect area, QRgb paper)
{
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != paper) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// The tip is 240 twips tall with a border; its bold Song caption is placed by
// its ink, so no glyph loses a stroke to the border (王 lost its bottom one).
TEST_F(MnemonicTest, EveryTipIsDrawnWholeInsideItsBorder)
{
    const QRgb paper = qRgb(0xC0, 0xFF, 0xFF);
    const QRgb border = qRgb(0xFF, 0x00, 0x00);
    for (int edition : {0, 1}) {
        controls().banci1[edition]->trigger();
        for (int index = 65; index <= 89; ++index) {
            hover(index);
            SCOPED_TRACE(tip()->text().toStdString());
            ASSERT_FALSE(tip()->isHidden());
            const QImage image = tip()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(image.height(), 16);
            const int right = image.width() - 1;
            for (int x = 0; x <= right; ++x) {
                ASSERT_EQ(image.pixel(x, 0), border) << "top border at " << x;
                ASSERT_EQ(image.pixel(x, 15), border) << "bottom border at " << x;
            }
            const auto [top, bottom] = inkRows(image, QRect(1, 1, right - 1, 14), paper);
            ASSERT_GE(top, 1);
            // The row next to the bottom border stays clear.
            EXPECT_LE(bottom, 13);

            // The same caption drawn with room to spare: as many rows of ink.
            QImage free(image.width(), 64, QImage::Format_RGB32);
            free.fill(paper);
            {
                QPainter painter(&free);
                painter.setFont(tip()->captionFont());
                painter.setPen(QColor(border));
                painter.drawText(QPoint(1, 40), tip()->text());
            }
            const auto [freeTop, freeBottom] = inkRows(free, free.rect(), paper);
            EXPECT_EQ(bottom - top, freeBottom - freeTop);
        }
    }
}

TEST_F(MnemonicTest, TheTipHidesOverThePanelBetweenKeys)
{
    hover(kG);
    ASSERT_FALSE(tip()->isHidden());
    pointerOver(controls().Frame2);
    EXPECT_TRUE(tip()->isHidden());
}

TEST_F(MnemonicTest, NoSingleKeyMnemonicDuringTheRecital)
{
    controls().bofangwubi->trigger();
    ASSERT_TRUE(window().sounds().isRecitalOn());
    hover(kG);
    EXPECT_EQ(tip()->text(), QStringLiteral("11G 王旁青头五夫一"));
    click(kG);
    EXPECT_TRUE(players[kMnemonicChannel].calls.empty());
    controls().bofangwubi->trigger();
    click(kG);
    EXPECT_EQ(players[kMnemonicChannel].played(), std::vector<QString>{recording("98", "11G")});
}

TEST_F(MnemonicTest, WorksDuringARun)
{
    startRun();
    hover(kS);
    EXPECT_FALSE(tip()->isHidden());
    click(kS);
    EXPECT_EQ(players[kMnemonicChannel].played(), std::vector<QString>{recording("98", "14S")});
}

// Only A..Y carry a mnemonic: any other key hides the tip and a click on
// it plays nothing, whatever the key caps look like.
TEST_F(WindowTest, KeysOutsideAToYHaveNoMnemonic)
{
    window().Timer5_Timer();
    players[kMnemonicChannel].calls.clear();
    for (int index : {90, 49, 32, 64, 0, -1, 222}) {
        SCOPED_TRACE(index);
        controls().Label8->show();
        window().mnemonics().Label4_MouseMove(index);
        EXPECT_TRUE(controls().Label8->isHidden());
        window().mnemonics().Label4_Click(index);
        EXPECT_TRUE(players[kMnemonicChannel].calls.empty());
    }
}

} // namespace
} // namespace kelvane::test

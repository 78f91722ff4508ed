// 五笔字根练习 on the real window: a radical shown in place of the hint line,
// its key dark until missed; a miss sounds, blinks the key, shows the key's
// rhyme and brings the radical back soon; the level and edition choose the
// radicals; the choice is remembered and the run recorded.
#include "chinese/editions.h"
#include "chinese/radicals.h"
#include "engine/radicaldraw.h"
#include "fakes.h"

#include <QDir>
#include <QFile>

namespace kelvane::test {
namespace {

constexpr int kG = 71; // key index and key code of G

class RadicalDrill : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库")));
        window().Timer5_Timer();
        ASSERT_NE(window().keyboard().Label4(kG), nullptr);
    }

    // Chooses the drill, the edition (banci1 item) and the level (1..20).
    void choose(int editionItem, int level)
    {
        controls().fengge1[kRadicalStyle]->trigger();
        controls().banci1[editionItem]->trigger();
        controls().jibie[level - 1]->trigger();
    }
    static Edition editionOf(int editionItem)
    {
        return kEditions[static_cast<std::size_t>(editionItem)].edition;
    }
    // The draw that picks `glyph` from what `level` drills.
    static double drawOf(Edition edition, int level, std::string_view glyph)
    {
        const std::vector<int> drilled = drilledRadicals(edition, level);
        for (std::size_t i = 0; i < drilled.size(); ++i) {
            if (radicals(edition)[static_cast<std::size_t>(drilled[i])].glyph == glyph) {
                return (static_cast<double>(i) + 0.5) / static_cast<double>(drilled.size());
            }
        }
        ADD_FAILURE() << glyph << " is not drilled at level " << level;
        return 0;
    }
    QString shownRadical() { return controls().zigen->text(); }
    void press(int keyCode) { engine().Form_KeyDown(KeyCode{keyCode}, 0); }
    // The target of a radical is its key's capital, whose code is the key's.
    int targetKey() { return number(engine().state().targetCode); }
    // Over a few blinks: whether the key of `index` was ever lit.
    bool keyLights(int index)
    {
        bool lit = false;
        for (int i = 0; i < 12; ++i) {
            tick();
            lit = lit || window().keyboard().Label4(index)->backColor() == kHighlightColor;
        }
        return lit;
    }
    bool anyFingerLights()
    {
        bool lit = false;
        for (int i = 0; i < 12; ++i) {
            tick();
            for (ColorButton* finger : controls().Command2) {
                lit = lit || finger->backColor() == kHighlightColor;
            }
        }
        return lit;
    }
    int errorSounds() const
    {
        int plays = 0;
        for (const PlayerCall& call : players[kErrorChannel].calls) {
            plays += call.kind == PlayerCall::Play ? 1 : 0;
        }
        return plays;
    }
};

TEST_F(RadicalDrill, ShowsTheRadicalWithItsKeyDarkAndAHitMovesOn)
{
    choose(kEdition86, 1);
    EXPECT_EQ(controls().Label1->text(), QStringLiteral("Kelvane-五笔字根练习"));
    EXPECT_FALSE(controls().Frame2->isHidden()) << "the keyboard shows";
    EXPECT_TRUE(controls().Label7->isHidden()) << "no hint to hit a blinking key";
    EXPECT_FALSE(controls().zigen->isHidden());
    controls().zhifa->setChecked(true);
    controls().shengyin1[kKeySoundSpoken]->trigger();
    players[kKeyChannel].calls.clear();

    random.script({drawOf(Edition::E86, 1, "王"), drawOf(Edition::E86, 1, "木")});
    startRun();
    EXPECT_EQ(shownRadical(), QStringLiteral("王"));
    EXPECT_FALSE(keyLights(kG)) << "the answer must not blink";
    EXPECT_FALSE(anyFingerLights()) << "nor its finger";
    const int topBefore = controls().zigen->y();
    EXPECT_EQ(controls().xialuozifu->text(), QString()) << "nothing falls";

    press(kG);
    EXPECT_EQ(shownRadical(), QStringLiteral("木"));
    EXPECT_EQ(engine().state().hits, 1);
    EXPECT_EQ(errorSounds(), 0);
    EXPECT_EQ(controls().zigen->y(), topBefore);
    // No spoken name: it would say the key.
    for (const PlayerCall& call : players[kKeyChannel].calls) {
        EXPECT_NE(call.kind, PlayerCall::Open) << call.path.toStdString();
    }
    window().Timer2_Timer();
    EXPECT_EQ(controls().Label3[kCountValue]->text(), QStringLiteral(" 2"));
    EXPECT_EQ(controls().Label3[kHitsValue]->text(), QStringLiteral(" 1"));
}

struct MissCase {
    int editionItem;
    int level;
    std::string_view glyph;
    int key;     // its key code
    int wrong;   // a key that misses it
    QString tip; // the key's rhyme, whole
};

TEST_F(RadicalDrill, AMissSoundsBlinksTheKeyShowsItsRhymeAndTheRadicalComesBack)
{
    const std::vector<MissCase> cases = {
        {kEdition86, 1, "王", 'G', 'F', QStringLiteral("11G 王旁青头兼五一")},
        {kEdition86, 20, "犭", 'Q', 'W',
         QStringLiteral("35Q 金勺缺点无尾鱼，犬旁留义儿一点夕，氏无七")},
        {kEdition98, 20, "犭", 'Q', 'W', QStringLiteral("35Q 金夕鸟儿反犬边鱼")},
        {kEdition98, 16, "甫", 'S', 'A', QStringLiteral("14S 木丁西甫一四里")},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(std::string(c.glyph));
        const Edition edition = editionOf(c.editionItem);
        choose(c.editionItem, c.level);
        // The missed radical, two others, then it again by itself.
        random.script({drawOf(edition, c.level, c.glyph), 0.0, 0.999, 0.0});
        startRun();
        ASSERT_EQ(shownRadical().toStdString(), c.glyph);
        const int soundsBefore = errorSounds();

        press(c.wrong);
        EXPECT_EQ(errorSounds(), soundsBefore + 1);
        EXPECT_EQ(shownRadical().toStdString(), c.glyph) << "it stays until hit";
        EXPECT_FALSE(controls().Label8->isHidden());
        EXPECT_EQ(controls().Label8->text(), c.tip);
        Label* key = window().keyboard().Label4(c.key);
        EXPECT_EQ(controls().Label8->x(), key->x()) << "over its key";
        EXPECT_TRUE(keyLights(c.key));

        press(c.key);
        EXPECT_TRUE(controls().Label8->isHidden()) << "the hit takes the rhyme away";
        EXPECT_FALSE(keyLights(targetKey()));
        press(targetKey());
        press(targetKey());
        EXPECT_EQ(shownRadical().toStdString(), c.glyph) << "back as the third after it";
        EXPECT_FALSE(keyLights(c.key)) << "dark again until missed again";
        engine().jijiantingzhi_Click();
    }
}

TEST_F(RadicalDrill, TheLevelAndEditionChooseTheRadicals)
{
    struct LevelCase {
        int editionItem;
        int level;
        double draw;
        std::string_view glyph;
    };
    // The last draw of level 1 is zone 1's last key radical; at the top
    // level it is the edition's last radical.
    const LevelCase cases[] = {
        {kEdition86, 1, 0.999, "工"},  {kEdition98, 1, 0.999, "工"},  {kEdition86, 5, 0.999, "山"},
        {kEdition86, 20, 0.999, "纟"}, {kEdition98, 20, 0.999, "纟"}, {kEdition98, 20, 0.0, "王"},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(std::string(c.glyph));
        choose(c.editionItem, c.level);
        random.script({c.draw});
        startRun();
        EXPECT_EQ(shownRadical().toStdString(), c.glyph);
        engine().jijiantingzhi_Click();
        EXPECT_EQ(shownRadical(), QString());
    }
}

TEST_F(RadicalDrill, TheChoiceIsRememberedAcrossARestart)
{
    choose(kEdition98, 7);
    QFile file(folder.path() + QStringLiteral("/数据库/Kelvane"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(" 13\r\n 1\r\n 6\r\n"));
    file.close();

    rebuild();
    window().Timer5_Timer();
    EXPECT_TRUE(controls().fengge1[kRadicalStyle]->isChecked());
    EXPECT_TRUE(controls().banci1[kEdition98]->isChecked());
    EXPECT_EQ(controls().Label1->text(), QStringLiteral("Kelvane-五笔字根练习"));
    EXPECT_FALSE(controls().zigen->isHidden());
    EXPECT_TRUE(controls().Label7->isHidden());
    random.script({drawOf(Edition::E98, 7, "甫")});
    startRun();
    EXPECT_EQ(shownRadical(), QStringLiteral("甫"));

    // Back to a key practice style: the hint line returns, the radical goes.
    engine().jijiantingzhi_Click();
    controls().fengge1[0]->trigger();
    EXPECT_FALSE(controls().Label7->isHidden());
    EXPECT_TRUE(controls().zigen->isHidden());
}

// The history gets each radical's figures instead of its key's: shown, right,
// wrong keys, and the time from being shown to the right key.
TEST_F(RadicalDrill, ARunIsRecordedWithItsStyleAndItsRadicalsNotItsKeys)
{
    choose(kEdition86, 1);
    controls().zongshu[0]->trigger(); // a total of 10
    random.setFallback(drawOf(Edition::E86, 1, "王"));
    startRun();
    clock.advance(0.5);
    press(targetKey() == 'F' ? 'D' : 'F'); // a wrong key first
    clock.advance(0.7);
    press(targetKey());
    for (int i = 0; i < 8; ++i) {
        clock.advance(0.25);
        press(targetKey());
    }
    window().Timer3_Timer();
    ASSERT_EQ(history.runs.size(), 1U);
    const RunRecord& run = history.runs[0];
    EXPECT_EQ(run.panel.style, kRadicalStyle);
    EXPECT_EQ(run.panel.styleCaption, "五笔字根练习");
    EXPECT_EQ(run.panel.hits, 9);
    EXPECT_TRUE(run.targets.empty());
    EXPECT_EQ(run.drill.items, (std::vector<ItemFigures>{{.item = "王",
                                                          .shown = 9,
                                                          .right = 9,
                                                          .wrong = 1,
                                                          .answerMsSum = 1200 + 8 * 250,
                                                          .answerCount = 9}}));
    EXPECT_FALSE(run.drill.text);
}

} // namespace
} // namespace kelvane::test

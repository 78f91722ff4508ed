// 五笔简码练习 and 五笔词组练习 on the real window: the item shown before any
// key, its code typed as plain keys (a short code, then Space; a phrase's
// code), a miss shows the codes and how they are made; edition 98 is
// refused in one line; the choice is remembered and the run recorded.
#include "chinese/editions.h"
#include "chinese/messages.h"
#include "fakes.h"
#include "smallwubitable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>

namespace kelvane::test {
namespace {

// The small table's characters, one of a two-letter short code, and a few
// phrases of them, with the codes the distribution's table gives them.
std::string tableWithPhrases()
{
    return tableText() + "汉\tic\t100\n"
                         "汉\ticy\t100\n"
                         "中国\tkhlg\t900\n"
                         "人民\twwna\t800\n"
                         "国民\tlgna\t700\n"
                         "中国人\tklww\t600\n"
                         "中国人民\tklwn\t500\n";
}

class CodeDrillWindow : public WubiWindowTest {
protected:
    void SetUp() override
    {
        WubiWindowTest::SetUp();
        useTable(tableWithPhrases());
        window().Timer5_Timer();
    }

    void choose(int style, int editionItem = kEdition86, int level = 1)
    {
        chooseStyle(style, editionItem, level);
    }
};

// Level 1: zone 1's five 一级简码, in the keys' order G F D S A.
constexpr std::array kZone1 = {"一", "地", "在", "要", "工"};

TEST_F(CodeDrillWindow, AShortCodeIsShownAtOnceAndTakenByItsKeyThenSpace)
{
    choose(kShortCodeStyle);
    EXPECT_EQ(controls().Label1->text(), QStringLiteral("Kelvane-五笔简码练习"));
    EXPECT_FALSE(controls().zigen->isHidden());
    EXPECT_TRUE(controls().Label7->isHidden());
    random.script({draw(0, 5), drawAfter(2, 0, 5)});
    startRun();
    ASSERT_EQ(shown(), "一") << "drawn before any key";
    EXPECT_EQ(typedShown(), "");
    EXPECT_EQ(note(), "");

    press('g');
    EXPECT_EQ(shown(), "一") << "the key alone finishes nothing";
    EXPECT_EQ(typedShown(), "g");
    press(' ');
    EXPECT_EQ(shown(), "在");
    EXPECT_EQ(typedShown(), "");
    EXPECT_EQ(engine().state().hits, 1);
    EXPECT_EQ(errorSounds(), 0);
    EXPECT_EQ(controls().xialuozifu->text(), QString()) << "nothing falls";
    engine().jijiantingzhi_Click();
}

TEST_F(CodeDrillWindow, AMissedShortCodeShowsTheShortCodeThenTheFullCodeWithTheirKeys)
{
    struct Case {
        std::size_t index;
        std::string_view keys; // up to the miss
        std::string_view note;
    };
    const Case cases[] = {
        {0, "z", "g 一级简码\nggll 全码\nG 王 王旁青头兼五一\nL 田 田甲方框四车力"},
        // The full code is not this drill's answer: past the short code is
        // a miss.
        {4, "aa", "a 一级简码\naaaa 全码\nA 工 工戈草头右筐七"},
        {1, "f ", ""}, // right: no note
    };
    choose(kShortCodeStyle);
    for (const Case& c : cases) {
        SCOPED_TRACE(kZone1[c.index]);
        random.script({draw(c.index, 5)});
        startRun();
        ASSERT_EQ(shown(), kZone1[c.index]);
        const int sounds = errorSounds();
        type(c.keys);
        EXPECT_EQ(note(), c.note);
        if (!c.note.empty()) {
            EXPECT_EQ(errorSounds(), sounds + 1);
            EXPECT_EQ(shown(), kZone1[c.index]) << "it stays";
        }
        engine().jijiantingzhi_Click();
    }
}

TEST_F(CodeDrillWindow, APhraseIsShownAtOnceAndTakenByItsCode)
{
    choose(kPhraseStyle);
    EXPECT_EQ(controls().Label1->text(), QStringLiteral("Kelvane-五笔词组练习"));
    // 中国 人民 国民, by weight.
    random.script({draw(0, 3), drawAfter(1, 0, 3)});
    startRun();
    ASSERT_EQ(shown(), "中国") << "drawn before any key";
    type("khl");
    EXPECT_EQ(typedShown(), "khl");
    EXPECT_EQ(shown(), "中国");
    press('g');
    EXPECT_EQ(shown(), "人民") << "its fourth letter finishes it";
    press(' ');
    EXPECT_EQ(errorSounds(), 0) << "a Space after it is passed by";
    EXPECT_EQ(typedShown(), "");

    // A miss: the code with its rule, each character's full code and the
    // letters taken.
    press('x');
    EXPECT_EQ(errorSounds(), 1);
    EXPECT_EQ(note(), "wwna\n二字词：每字取前两码\n人 wwww → ww\n民 nav → na");
    type("wwna");
    EXPECT_EQ(engine().state().hits, 1);
    EXPECT_EQ(note(), "");
    engine().jijiantingzhi_Click();
}

TEST_F(CodeDrillWindow, ThePhraseLevelChoosesTheLength)
{
    struct Case {
        int level;
        std::string phrase;
        std::string code;
        std::string rule;
    };
    const Case cases[] = {
        {9, "中国人", "klww", "三字词：前两字各取第一码，末字取前两码"},
        {15, "中国人民", "klwn", "多字词：第一、二、三字和末字各取第一码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        choose(kPhraseStyle, kEdition86, c.level);
        startRun();
        ASSERT_EQ(shown(), c.phrase);
        press('x');
        EXPECT_TRUE(note().starts_with(c.code + "\n" + c.rule + "\n")) << note();
        type(c.code);
        engine().jijiantingzhi_Click();
    }
}

TEST_F(CodeDrillWindow, Edition98IsRefusedInOneLineThatSaysHowToSwitch)
{
    for (const int style : {kShortCodeStyle, kPhraseStyle}) {
        SCOPED_TRACE(style);
        choose(style, kEdition98);
        const std::string_view name = style == kPhraseStyle ? kPhraseDrill : kShortCodeDrill;
        EXPECT_EQ(note(), noCodeTableMessage(name, wubiEdition(Edition::E98)))
            << "said as soon as it is chosen";
        EXPECT_NE(note().find("86版"), std::string::npos) << "it says how to switch";
        engine().jijiankaishi_Click();
        EXPECT_FALSE(engine().isCountingDown()) << "it does not start";
        EXPECT_EQ(shown(), "");
        controls().banci1[kEdition86]->trigger();
        EXPECT_EQ(note(), "");
    }
    EXPECT_EQ(reads, 1) << "one read serves the drills";
}

TEST_F(CodeDrillWindow, TheChoiceIsRememberedAcrossARestart)
{
    for (const int style : {kShortCodeStyle, kPhraseStyle}) {
        SCOPED_TRACE(style);
        rebuild();
        window().Timer5_Timer();
        choose(style, kEdition86, 7);
        QFile file(folder.path() + QStringLiteral("/数据库/Kelvane"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(
            file.readAll().startsWith(QStringLiteral(" %1\r\n 1\r\n 6\r\n").arg(style).toLatin1()));
        file.close();

        rebuild();
        window().Timer5_Timer();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(controls().fengge1[style]->isChecked());
        EXPECT_FALSE(controls().zigen->isHidden());
        startRun();
        EXPECT_FALSE(shown().empty());
        engine().jijiantingzhi_Click();
    }
}

TEST_F(CodeDrillWindow, ARunIsRecordedWithItsStyleAndItsItems)
{
    choose(kShortCodeStyle);
    controls().zongshu[0]->trigger(); // a total of 10
    random.script({draw(0, 5), 0.0, 0.0});
    startRun();
    type("x");
    for (int i = 0; i < 10; ++i) {
        const auto at = std::find(kZone1.begin(), kZone1.end(), shown());
        ASSERT_NE(at, kZone1.end()) << shown();
        const char key = "gfdsa"[at - kZone1.begin()];
        type(std::string{key, ' '});
    }
    window().Timer3_Timer();
    EXPECT_FALSE(engine().isRunning());
    ASSERT_EQ(history.runs.size(), 1U);
    const RunRecord& run = history.runs[0];
    EXPECT_EQ(run.panel.style, kShortCodeStyle);
    EXPECT_EQ(run.panel.styleCaption, "五笔简码练习");
    EXPECT_EQ(run.panel.hits, 9);
    EXPECT_TRUE(run.targets.empty()) << "no key figures";
    long long shownItems = 0;
    long long wrong = 0;
    for (const ItemFigures& item : run.drill.items) {
        shownItems += item.shown;
        wrong += item.wrong;
    }
    EXPECT_EQ(shownItems, 10);
    EXPECT_EQ(wrong, 1);
}

} // namespace
} // namespace kelvane::test

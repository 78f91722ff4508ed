// 五笔单字练习 on the real window: a character shown in place of the hint
// line, its code typed as plain keys and judged key by key, the letters typed
// shown under it; a miss shows the full code with each key's rhyme and brings
// the character back soon; the level chooses by frequency; edition 98 and a
// missing or damaged table are refused in one line; the choice is remembered
// and the run recorded.
#include "chinese/messages.h"
#include "fakes.h"
#include "smallwubitable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <map>

namespace kelvane::test {
namespace {

// A fixture for the character drill on the real window. SetUp installs the small table and fires
// Timer5_Timer once, as the cases that rebuild the window do again. rowOf and drawOf turn a
// character into the scripted random draw that makes the drill pick it. typeShown answers whatever
// character is up, so a case can move past characters it does not care about.
class CharacterDrill : public WubiWindowTest {
protected:
    void SetUp() override
    {
        WubiWindowTest::SetUp();
        useTable(tableText());
        window().Timer5_Timer();
    }

    void choose(int editionItem = kEdition86, int level = 1)
    {
        // Both arguments have defaults, so a bare choose() picks the character style at edition
        // 86, level 1.
        chooseStyle(kCharacterStyle, editionItem, level);
    }
    static std::size_t rowOf(std::string_view character)
    {
        // This is a linear search of kRows, so the index it returns is the row's place in the
        // small table, which is what draw() expects.
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            if (kRows[i].character == character) {
                return i;
            }
        }
        // An unknown character fails the test but still returns row 0, so the case goes on against
        // the first row instead of indexing out of range.
        ADD_FAILURE() << character << " is not in the small table";
        return 0;
    }
    static double drawOf(std::string_view character)
    {
        // This is the random value that draw() maps to this row among all kRows.size() rows;
        // scripting it makes the drill show this character next.
        return draw(rowOf(character), kRows.size());
    }
    // Types the rest of the full code of the character shown.
    void typeShown()
    {
        // codes.back() is taken as the full code; for 上, whose codes run h, hhg, hhgg, that is
        // hhgg.
        const std::string_view full = kRows[rowOf(shown())].codes.back();
        // Only the letters not yet typed are sent: with "h" already under 上 this types "hgg", and
        // after a miss on 您 with "wq" kept it types "in".
        type(full.substr(typedShown().size()));
    }
    bool anyKeyLights()
    {
        bool lit = false;
        // The keys are checked after each of 12 ticks, so a key lit at any one of them makes the
        // result true, not just one lit at the end.
        for (int i = 0; i < 12; ++i) {
            tick();
            for (int key = 'A'; key <= 'Z'; ++key) {
                // Label4 may give null for a letter with no label, and such a letter counts as
                // unlit.
                const Label* label = window().keyboard().Label4(key);
                lit = lit || (label != nullptr && label->backColor() == kHighlightColor);
            }
            for (ColorButton* finger : controls().Command2) {
                lit = lit || finger->backColor() == kHighlightColor;
            }
        }
        return lit;
    }
};

TEST_F(CharacterDrill, TheFullCodeOrAShortCodeWithSpaceMovesOnAndTheLettersTypedShow)
{
    choose();
    EXPECT_EQ(controls().Label1->text(), QStringLiteral("Kelvane-五笔单字练习"));
    EXPECT_FALSE(controls().Frame2->isHidden()) << "the keyboard shows";
    EXPECT_TRUE(controls().Label7->isHidden()) << "no hint to hit a blinking key";
    EXPECT_FALSE(controls().zigen->isHidden());
    EXPECT_FALSE(controls().bianma->isHidden());
    controls().zhifa->setChecked(true);

    struct Case {
        std::string_view keys;
        std::vector<std::string> typedAfterEach; // the last key finishes
    };
    // Each case ends 上 a different way: its full code, its one-letter code plus space, or its
    // three-letter code plus space. typedAfterEach holds one entry fewer than keys, because the
    // last key finishes the character.
    const Case cases[] = {
        {"hhgg", {"h", "hh", "hhg"}},
        {"h ", {"h"}},
        {"hhg ", {"h", "hh", "hhg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys));
        // The draws are scripted afresh for each case: 上 is the first character, 的 the next.
        random.script({drawOf("上"), drawOf("的")});
        startRun();
        ASSERT_EQ(shown(), "上");
        EXPECT_EQ(typedShown(), "");
        EXPECT_FALSE(anyKeyLights()) << "no key gives the code away";
        // The bound i + 1 < size presses every key but the last; each must leave 上 up, with the
        // letters so far shown under it.
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
            press(c.keys[i]);
            EXPECT_EQ(shown(), "上");
            EXPECT_EQ(typedShown(), c.typedAfterEach[i]);
        }
        press(c.keys.back());
        EXPECT_EQ(shown(), "的");
        EXPECT_EQ(typedShown(), "") << "a new character, nothing typed";
        EXPECT_EQ(note(), "");
        EXPECT_EQ(engine().state().hits, 1);
        EXPECT_EQ(errorSounds(), 0);
        EXPECT_EQ(controls().xialuozifu->text(), QString()) << "nothing falls";
        // After one character is answered, the panel reads count 2 and hits 1. The values keep
        // their leading space.
        window().Timer2_Timer();
        EXPECT_EQ(controls().Label3[kCountValue]->text(), QStringLiteral(" 2"));
        EXPECT_EQ(controls().Label3[kHitsValue]->text(), QStringLiteral(" 1"));
        // Stopping ends the run, so the next case's startRun begins clean with its own scripted
        // draws.
        engine().jijiantingzhi_Click();
    }
}

TEST_F(CharacterDrill, AMissShowsEveryCodeMarkedAndEachKeysNameAndTheCharacterComesBack)
{
    struct Case {
        std::string_view character;
        std::string_view wrong; // keys up to the miss
        std::string_view typedAtMiss;
        std::string_view note;
    };
    // Each note lists every code with its level, then one line per key of the full code: the
    // capital letter, its root and its rhyme. The levels are shown even where the miss came before
    // the full code.
    const Case cases[] = {
        {"上", "j", "",
         "h 一级简码\nhhg 三级简码\nhhgg 全码\nH 目 目具上止卜虎皮\nG 王 王旁青头兼五一"},
        {"您", "wqx", "wq",
         "wqin 全码\nW 人 人与八\nQ 金 金勺缺点无尾鱼\nI 水 水旁兴头小倒立\nN 已 已半巳满不出己"},
        // Space after letters that are no code is a miss too.
        {"为", "yly ", "yly",
         "o 一级简码\nyl 二级简码\nylyi 全码\nY 言 言文方广在四一\nL 田 田甲方框四车力\nI 水 "
         "水旁兴头小倒立"},
    };
    choose();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.character));
        // After the missed character, three draws of 0.0 pick the characters in between; the
        // missed one returns without a draw of its own.
        random.script({drawOf(c.character), 0.0, 0.0, 0.0});
        startRun();
        ASSERT_EQ(shown(), c.character);
        const int soundsBefore = errorSounds();

        // Only the last key of wrong misses. For 为, "yly" is kept, and the space misses because
        // yly is no code.
        type(c.wrong);
        EXPECT_EQ(errorSounds(), soundsBefore + 1);
        EXPECT_EQ(shown(), c.character) << "it stays";
        EXPECT_EQ(typedShown(), c.typedAtMiss) << "the wrong key is not added";
        EXPECT_EQ(note(), c.note);

        // The right keys after it finish the character, still missed.
        typeShown();
        EXPECT_NE(shown(), c.character);
        EXPECT_EQ(note(), "") << "the next character comes without the note";
        EXPECT_EQ(engine().state().hits, 0);
        // Each of these three finishes one of the characters in between, all right, so hits reach
        // 3 and the missed character is shown again.
        typeShown();
        typeShown();
        typeShown();
        EXPECT_EQ(shown(), c.character) << "back after three others";
        EXPECT_EQ(engine().state().hits, 3);
        engine().jijiantingzhi_Click();
    }
}

TEST_F(CharacterDrill, TheLevelChoosesTheMostFrequentCharacters)
{
    const QString installed = installedWubiTablePath();
    // This case needs the full installed table; without it the case is skipped rather than failed.
    if (installed.isEmpty()) {
        GTEST_SKIP() << "rime-data-wubi is not installed";
    }
    tablePath = installed;
    const WubiTableResult table = readWubiTableFile(installed);
    ASSERT_TRUE(table.table) << table.message.toStdString();
    const std::vector<WubiCharacter>& all = table.table->byFrequency;
    // The table must hold exactly 3500 characters, so the level-20 index 3499 is its last.
    ASSERT_EQ(all.size(), 3500U);
    struct Case {
        int level;
        double draw;
        std::size_t index; // into the table's characters by frequency
    };
    // A draw of 0.9999 lands on index 99 at level 1 and 278 at level 2. So level 1 draws from the
    // 100 most frequent characters, level 2 from 279, and level 20 from all 3500.
    const Case cases[] = {
        {1, 0.0, 0}, {1, 0.9999, 99}, {2, 0.9999, 278}, {20, 0.0, 0}, {20, 0.9999, 3499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.index);
        choose(kEdition86, c.level);
        random.script({c.draw});
        startRun();
        const char32_t expected = all[c.index].character;
        EXPECT_EQ(controls().zigen->text(), QString::fromUcs4(&expected, 1));
        engine().jijiantingzhi_Click();
        // Stopping clears the shown character, so the next case's choose starts with nothing up.
        EXPECT_EQ(shown(), "");
    }
    // The table is read once across all five choices of level.
    EXPECT_EQ(reads, 1) << "read once, whatever is chosen after";
}

TEST_F(CharacterDrill, Edition98AndAMissingOrDamagedTableAreRefusedInOneLine)
{
    const std::string whole = tableText();
    struct Case {
        const char* name;
        int editionItem;
        // nullopt leaves no table file at all; the "cut short" case writes only part of tableText.
        std::optional<std::string> table; // nullopt: none
        bool folder;                      // a folder where the table should be
        std::string message;
    };
    const std::string path = tablePath.toStdString();
    const Case cases[] = {
        {"edition 98", kEdition98, whole, false,
         noCodeTableMessage(kCharacterDrill, wubiEdition(Edition::E98))},
        {"no table", kEdition86, std::nullopt, false,
         packageMissingMessage(kWubiDrills, kWubiPackage)},
        {"unreadable", kEdition86, std::nullopt, true, tableUnreadableMessage(path, kWubiDrills)},
        {"cut short", kEdition86, tableText(12), false,
         tableFaultMessage(TableFault::MissingKeys, path)},
        {"not a table", kEdition86, std::string("\x89PNG\r\n\x1a\n binary"), false,
         tableFaultMessage(TableFault::NoHeaderEnd, path)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window, so a table read or refused in one case cannot carry into
        // the next.
        rebuild();
        QFile::remove(tablePath);
        // Both the file and any folder at tablePath are removed, so only what this case writes is
        // there.
        QDir(tablePath).removeRecursively();
        if (c.table) {
            writeTable(*c.table);
        }
        if (c.folder) {
            // A folder where the file should be is the "unreadable" case: the path exists but
            // cannot be read as a table.
            ASSERT_TRUE(QDir().mkpath(tablePath));
        }
        window().Timer5_Timer();
        choose(c.editionItem);
        EXPECT_EQ(note(), c.message) << "said as soon as it is chosen";
        EXPECT_FALSE(c.message.empty());
        EXPECT_EQ(c.message.find('\n'), std::string::npos) << "one line";

        engine().jijiankaishi_Click();
        EXPECT_FALSE(engine().isCountingDown()) << "it does not start";
        // Even 5.01 seconds on plus a countdown tick does not start a run, so the refusal is not
        // just a delay.
        clock.advance(5.01);
        engine().countdownTick();
        EXPECT_FALSE(engine().isRunning());
        EXPECT_EQ(shown(), "");
        EXPECT_EQ(note(), c.message) << "Start says it again";
        engine().jijiantingzhi_Click();
        EXPECT_EQ(note(), c.message) << "Stop leaves it";
    }

    // The rest of the program is untouched: a key practice style runs.
    controls().fengge1[0]->trigger();
    EXPECT_FALSE(controls().Label7->isHidden());
    EXPECT_TRUE(controls().shuoming->isHidden());
    startRun();
}

TEST_F(CharacterDrill, Edition98ChosenDuringARunEndsIt)
{
    choose();
    random.script({drawOf("上")});
    startRun();
    ASSERT_EQ(shown(), "上");
    // Switching to 98 mid-run ends the run at once, instead of asking for the 86 code of 上 under
    // 98.
    controls().banci1[kEdition98]->trigger();
    EXPECT_FALSE(engine().isRunning());
    EXPECT_EQ(shown(), "") << "no 86 code asked for as a 98 one";
    EXPECT_EQ(note(), noCodeTableMessage(kCharacterDrill, wubiEdition(Edition::E98)));
    // Going back to 86 clears the refusal note.
    controls().banci1[kEdition86]->trigger();
    EXPECT_EQ(note(), "");
}

TEST_F(CharacterDrill, TheTableIsReadOnlyWhenTheDrillIsChosen)
{
    // Neither starting nor the radical style reads the table. Only choosing the character drill
    // does, once, however often it is chosen, left and chosen again.
    EXPECT_EQ(readers, 0) << "nothing read at start";
    controls().fengge1[kRadicalStyle]->trigger();
    EXPECT_EQ(readers, 0);
    choose();
    choose();
    controls().fengge1[0]->trigger();
    choose();
    EXPECT_EQ(reads, 1);
}

TEST_F(CharacterDrill, TheChoiceIsRememberedAcrossARestart)
{
    choose(kEdition86, 7);
    QFile file(folder.path() + QStringLiteral("/数据库/Kelvane"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The settings file under 数据库 must begin with the lines that record this choice, CRLF-ended
    // with a leading space.
    EXPECT_TRUE(file.readAll().startsWith(" 14\r\n 1\r\n 6\r\n"));
    file.close();

    rebuild();
    window().Timer5_Timer();
    // Posted events are delivered before the checks, so anything the restored window queued at
    // start is handled first.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(controls().fengge1[kCharacterStyle]->isChecked());
    EXPECT_TRUE(controls().banci1[kEdition86]->isChecked());
    EXPECT_EQ(controls().Label1->text(), QStringLiteral("Kelvane-五笔单字练习"));
    EXPECT_FALSE(controls().zigen->isHidden());
    EXPECT_TRUE(controls().Label7->isHidden());
    random.script({drawOf("您")});
    startRun();
    EXPECT_EQ(shown(), "您");

    // Back to a key practice style: the hint line returns, the drill goes.
    engine().jijiantingzhi_Click();
    controls().fengge1[0]->trigger();
    EXPECT_FALSE(controls().Label7->isHidden());
    EXPECT_TRUE(controls().zigen->isHidden());
    EXPECT_TRUE(controls().bianma->isHidden());
}

// A character counts once for the history too: a code finished after a
// miss is one wrong answer with no answer time.
TEST_F(CharacterDrill, ARunIsRecordedWithItsStyleAndItsCharactersNotTheirKeys)
{
    choose();
    controls().zongshu[0]->trigger(); // a total of 10
    random.script({drawOf("您")});
    startRun();
    // The two seconds pass before the first key, so only time spent before a missed answer would
    // be at stake.
    clock.advance(2);
    type("x"); // the first one missed
    // The first of these finishes the missed 您, and the other nine are answered right. That gives
    // 10 shown, 9 right and 9 hits; 您 is one wrong with no answer time.
    for (int i = 0; i < 10; ++i) {
        typeShown();
    }
    // With the total of 10 reached, this tick must end the run and record it.
    window().Timer3_Timer();
    EXPECT_FALSE(engine().isRunning());
    ASSERT_EQ(history.runs.size(), 1U);
    const RunRecord& run = history.runs[0];
    EXPECT_EQ(run.panel.style, kCharacterStyle);
    EXPECT_EQ(run.panel.styleCaption, "五笔单字练习");
    EXPECT_EQ(run.panel.hits, 9) << "a character counts once, missed or not";
    EXPECT_TRUE(run.targets.empty());
    long long shown = 0;
    long long right = 0;
    for (const ItemFigures& item : run.drill.items) {
        shown += item.shown;
        right += item.right;
        // No time passes while the keys are typed, and the missed 您 records no answer, so every
        // item's answer time sums to 0.
        EXPECT_EQ(item.answerMsSum, 0) << item.item << ": typed at once";
        EXPECT_EQ(item.answerCount, item.right) << item.item;
    }
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(right, 9);
    ASSERT_FALSE(run.drill.items.empty());
    const auto missed = std::find_if(run.drill.items.begin(), run.drill.items.end(),
                                     [](const ItemFigures& item) { return item.item == "您"; });
    ASSERT_NE(missed, run.drill.items.end());
    EXPECT_EQ(missed->wrong, 1);
}

// The character is what the learner reads first: drawn the moment it
// becomes the target, before any key, and never covered by the empty note.
TEST_F(CharacterDrill, TheCharacterIsDrawnBeforeAnyKeyWithTheLettersTypedUnderIt)
{
    choose();
    // The pixels of `label`'s place in the keyboard panel as the panel draws
    // them, whatever lies over it, that are not the ground at its corner.
    const auto ink = [this](const Label* label) {
        // Grabbing Frame2, not the label itself, shows the label as it really appears, so a note
        // drawn over it would change the count.
        const QImage panel = controls().Frame2->grab().toImage();
        const QRect place = label->geometry();
        const QColor ground = panel.pixelColor(place.topLeft());
        int pixels = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                pixels += panel.pixelColor(x, y) != ground ? 1 : 0;
            }
        }
        return pixels;
    };
    EXPECT_EQ(ink(controls().zigen), 0) << "nothing before the run";

    random.script({drawOf("上"), drawOf("的")});
    startRun();
    ASSERT_EQ(shown(), "上");
    // More than 200 such pixels is taken as the character being drawn large, before any key is
    // pressed.
    EXPECT_GT(ink(controls().zigen), 200) << "drawn large before any key";
    EXPECT_EQ(ink(controls().bianma), 0);
    press('h');
    EXPECT_GT(ink(controls().zigen), 200);
    EXPECT_GT(ink(controls().bianma), 0) << "the letter typed, under it";
    type("hgg");
    ASSERT_EQ(shown(), "的");
    EXPECT_GT(ink(controls().zigen), 200) << "the next one at once";
    EXPECT_EQ(typedShown(), "");
}

// A character begun and left unfinished is a wrong answer, and the run's
// accuracy in its record is the one its items give, however the run ends.
TEST_F(CharacterDrill, ACharacterMissedAndLeftIsAMissHoweverTheRunEnds)
{
    struct Case {
        const char* how;
        std::function<void()> end;
        RunEnd endedBy;
        // When this is false the panel's count, hits and accuracy are not checked, since the key
        // practice's own target is mixed into them.
        bool endsInTheDrill = true; // else the panel also holds the key practice's target
    };
    const Case cases[] = {
        {"停止", [this] { controls().jijiantingzhi->trigger(); }, RunEnd::Stop},
        {"a new Start", [this] { controls().jijiankaishi->trigger(); }, RunEnd::Stop},
        {"edition 98", [this] { controls().banci1[kEdition98]->trigger(); }, RunEnd::Stop},
        {"the close box", [this] { window().close(); }, RunEnd::Close},
        {"退出",
         [this] {
             controls().tuichu->trigger();
             clock.advance(0.2);
             // Exit is only recorded once the exit sequence's pump has ticked after 0.2 seconds.
             window().exitSequence().exitPumpTick();
         },
         RunEnd::Exit},
        {"a key style, then 停止",
         [this] {
             controls().fengge1[0]->trigger();
             // A style change alone keeps the run going; only the 停止 that follows ends it.
             EXPECT_TRUE(engine().isRunning()) << "the run goes on";
             controls().jijiantingzhi->trigger();
         },
         RunEnd::Stop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case rebuilds the window and clears the history, so exactly one run is recorded per
        // way of ending.
        rebuild();
        history.runs.clear();
        window().Timer5_Timer();
        choose();
        random.script({drawOf("上"), drawOf("您")});
        startRun();
        type("hhgg"); // one right
        ASSERT_EQ(shown(), "您");
        // w starts 您's code right and x misses. The run then ends with 您 still shown, begun but
        // not finished.
        type("wx"); // begun, then missed
        c.end();
        ASSERT_EQ(history.runs.size(), 1U);
        const RunRecord& run = history.runs[0];
        EXPECT_EQ(run.endedBy, c.endedBy);
        const auto missed = std::find_if(run.drill.items.begin(), run.drill.items.end(),
                                         [](const ItemFigures& item) { return item.item == "您"; });
        ASSERT_NE(missed, run.drill.items.end());
        EXPECT_EQ(missed->wrong, 1) << "recorded as a miss";
        EXPECT_EQ(missed->right, 0);
        if (c.endsInTheDrill) {
            // One right (上) of the two answered gives count 2, hits 1 and accuracy 50, as the
            // items give.
            EXPECT_EQ(run.panel.count, 2);
            EXPECT_EQ(run.panel.hits, 1);
            EXPECT_EQ(run.panel.accuracy, 50) << "one right of two answered, as its items say";
        }
    }
}

} // namespace
} // namespace kelvane::test

// A run goes on when another style is chosen during it, whatever drill it
// began in: under a falling style the targets fall and fall out, under a
// keyboard style the target's key and finger blink, and a press is judged
// by the new style.
#include "chinese/chinesedata.h"
#include "engine/judging.h"
#include "fakes.h"
#include "keyboard/fingers.h"
#include "keyboard/keytable.h"
#include "smallwubitable.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <functional>

namespace kelvane::test {
namespace {

constexpr int kFallingLetters = 7;  // 下落字符-26个字母
constexpr int kKeyboardLetters = 1; // 显示键盘-26个字母

class LeavingADrill : public WubiWindowTest {
protected:
    void SetUp() override
    {
        WubiWindowTest::SetUp();
        // The small table, a character of a two-letter short code and a
        // phrase, for 五笔简码练习 and 五笔词组练习 at the top level.
        useTable(tableText() + "汉\tic\t100\n汉\ticy\t100\n中国人民\tklwn\t800\n");
        readPoems = [] {
            Poem poem;
            poem.title = "《静夜思》";
            poem.author = "李白";
            const QList<uint> ucs4 = QStringLiteral("床前明月光疑是地上霜").toUcs4();
            poem.typed.assign(ucs4.begin(), ucs4.end());
            return PoemsResult{std::make_shared<const std::vector<Poem>>(std::vector<Poem>{poem}),
                               QString()};
        };
        random.setFallback(0.5);
    }

    // Whether the target's key and its finger were lit over a few blinks.
    std::pair<bool, bool> blinks()
    {
        bool key = false;
        bool finger = false;
        for (int i = 0; i < 12; ++i) {
            tick();
            const TargetCode target = engine().state().targetCode;
            const Label* cap = window().keyboard().Label4(number(keyIndexForTarget(target)));
            key = key || (cap != nullptr && cap->backColor() == kHighlightColor);
            const int lit = fingerForTarget(target);
            finger = finger ||
                     (lit >= 0 && controls().Command2[static_cast<std::size_t>(lit)]->backColor() ==
                                      kHighlightColor);
        }
        return {key, finger};
    }
};

TEST_F(LeavingADrill, TheRunGoesOnUnderAKeyStyle)
{
    struct Case {
        const char* drill;
        int style;
        std::function<void()> during; // something done in the drill first
    };
    const Case cases[] = {
        {"五笔字根练习", kRadicalStyle, [] {}},
        {"五笔字根练习 after a miss", kRadicalStyle,
         [this] {
             const int key = number(engine().state().targetCode);
             engine().Form_KeyDown(KeyCode{key == 'A' ? 'B' : 'A'}, 0);
         }},
        {"五笔单字练习", kCharacterStyle, [] {}},
        {"五笔单字练习 after a miss", kCharacterStyle,
         [this] { engine().Form_KeyDown(KeyCode{'Z'}, 0); }},
        {"五笔简码练习", kShortCodeStyle, [] {}},
        {"五笔简码练习 after a miss", kShortCodeStyle,
         [this] { engine().Form_KeyDown(KeyCode{'Z'}, 0); }},
        {"五笔词组练习 after a key", kPhraseStyle,
         [this] { engine().Form_KeyDown(KeyCode{'K'}, 0); }},
        {"中文文章练习", kTextStyle,
         [this] {
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("床前"));
             QCoreApplication::sendEvent(&window().textPractice(), &commit);
         }},
    };
    for (const Case& c : cases) {
        for (const int style : {kFallingLetters, kKeyboardLetters}) {
            SCOPED_TRACE(c.drill);
            SCOPED_TRACE(style);
            rebuild();
            window().Timer5_Timer();
            controls().zhifa->setChecked(true);
            controls().jibie[kLevelItems - 1]->trigger(); // falls fast
            controls().banci1[kEdition86]->trigger();     // the code table's edition
            controls().fengge1[c.style]->trigger();
            QCoreApplication::sendPostedEvents(); // the table, the poems
            startRun();
            c.during();
            tick();

            controls().fengge1[style]->trigger();
            ASSERT_TRUE(engine().isRunning()) << "the run goes on";
            const int count = engine().state().count;
            const int hits = engine().state().hits;
            if (style == kFallingLetters) {
                tick();
                const int top = controls().xialuozifu->y();
                EXPECT_FALSE(controls().xialuozifu->text().isEmpty()) << "the target falls";
                tick();
                EXPECT_GT(controls().xialuozifu->y(), top);
                // Down and out: a missed attempt, and the next target falls.
                for (int i = 0; i < 40 && engine().state().count == count; ++i) {
                    tick();
                }
                EXPECT_EQ(engine().state().count, count + 1) << "fell out";
                EXPECT_EQ(engine().state().hits, hits);
            } else {
                const auto [key, finger] = blinks();
                EXPECT_TRUE(key) << "the target's key blinks";
                EXPECT_TRUE(finger) << "its finger blinks";
            }
            // A press is judged as the key style judges it.
            const int before = engine().state().hits;
            const TargetCode target = engine().state().targetCode;
            engine().Form_KeyDown(expectedKey(target), 0);
            EXPECT_EQ(engine().state().hits, before + 1);
            EXPECT_TRUE(isInStyleSet(style, engine().state().targetCode))
                << "the next target is the new style's";
            engine().jijiantingzhi_Click();
        }
    }
}

} // namespace
} // namespace kelvane::test

#include "fakes.h"
#include "keyboard/keytable.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <set>

namespace kelvane::test {
namespace {

class Keyboard : public WindowTest {
protected:
    KeyboardPanel& keyboard() { return window().keyboard(); }

    // Names of the key labels in the highlight colour; every other key
    // label must show the key normal colour.
    std::set<std::string> litLabels()
    {
        std::set<std::string> lit;
        for (int i = 0; i <= kMaxKeyIndex; ++i) {
            for (Label* label :
                 {keyboard().Label4(i), keyboard().Label5(i), keyboard().Label6(i)}) {
                if (label == nullptr) {
                    continue;
                }
                if (label->backColor() == kHighlightColor) {
                    lit.insert(label->objectName().toStdString());
                } else {
                    EXPECT_EQ(label->backColor(), kKeyNormalColor)
                        << label->objectName().toStdString();
                }
            }
        }
        return lit;
    }

    // The finger bar as text: the eight fingers, "|", the left and right
    // Shift; "#" lit, "." olive.
    std::string fingers()
    {
        auto mark = [](ColorButton* button) {
            if (button->backColor() == kHighlightColor) {
                return '#';
            }
            return button->backColor() == kFingerNormalColor ? '.' : '?';
        };
        std::string bar;
        for (ColorButton* button : controls().Command2) {
            bar += mark(button);
        }
        bar += '|';
        for (ColorButton* button : controls().Command3) {
            bar += mark(button);
        }
        return bar;
    }

    void setTarget(int code) { engine().state().targetCode = TargetCode{code}; }

    int checkedStyles()
    {
        int n = 0;
        for (QAction* item : controls().fengge1) {
            n += item != nullptr && item->isChecked() ? 1 : 0;
        }
        return n;
    }
};

const std::set<std::string> kNothing;
constexpr const char* kNoFinger = "........|..";

TEST_F(Keyboard, KeyAndFingerBlinkTwiceThenThreeOnTwoOff)
{
    window();
    // Before the first run and during the countdown nothing blinks.
    for (int i = 0; i < 2; ++i) {
        tick();
        EXPECT_EQ(litLabels(), kNothing);
        EXPECT_EQ(fingers(), kNoFinger);
    }
    engine().jijiankaishi_Click();
    for (int i = 0; i < 3; ++i) {
        tick();
        EXPECT_EQ(litLabels(), kNothing);
        EXPECT_EQ(fingers(), kNoFinger);
        EXPECT_EQ(keyboard().highlightPhase(), 0);
        EXPECT_EQ(keyboard().fingerPhase(), 0);
    }
    clock.advance(5.01);
    engine().countdownTick();
    ASSERT_TRUE(engine().isRunning());
    setTarget(70); // F: left index finger

    const std::string cadence = "LLddLLLddLLLdd";
    for (std::size_t i = 0; i < cadence.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tick " << i + 1);
        tick();
        const bool lit = cadence[i] == 'L';
        EXPECT_EQ(litLabels(), lit ? std::set<std::string>{"Label4(70)"} : kNothing);
        EXPECT_EQ(fingers(), lit ? "...#....|.." : kNoFinger);
    }
}

TEST_F(Keyboard, NewTargetTakesOverAtTheNextTickInTheSamePhase)
{
    startRun();
    setTarget(70);
    tick();
    EXPECT_EQ(litLabels(), std::set<std::string>{"Label4(70)"});
    setTarget(74); // J: right index finger
    tick();
    EXPECT_EQ(litLabels(), std::set<std::string>{"Label4(74)"});
    EXPECT_EQ(fingers(), "....#...|..");
    tick(); // the phase went on: dark now
    EXPECT_EQ(litLabels(), kNothing);
    EXPECT_EQ(fingers(), kNoFinger);
    setTarget(65);
    tick();
    tick();
    EXPECT_EQ(litLabels(), std::set<std::string>{"Label4(65)"});
    EXPECT_EQ(fingers(), "#.......|..");
}

TEST_F(Keyboard, StopReturnsEverythingToNormalAtTheNextTick)
{
    startRun();
    setTarget(13);
    tick();
    ASSERT_FALSE(litLabels().empty());
    engine().jijiantingzhi_Click();
    tick();
    EXPECT_EQ(litLabels(), kNothing);
    EXPECT_EQ(fingers(), kNoFinger);
    EXPECT_EQ(keyboard().highlightPhase(), 0);
    EXPECT_EQ(keyboard().fingerPhase(), 0);
}

struct LightCase {
    int target;
    std::set<std::string> labels;
};

TEST_F(Keyboard, TargetLightsEveryLabelOfItsKeyAndNothingElse)
{
    const std::vector<LightCase> cases = {
        {13, {"Label4(13)", "Label5(13)", "Label6(13)"}}, // the whole L-shaped Enter
        {59, {"Label4(186)", "Label5(186)", "Label6(186)"}},
        {45, {"Label4(189)"}}, // the minus key's legends are lines
        {96, {"Label4(192)", "Label5(192)", "Label6(192)"}},
        {39, {"Label4(222)", "Label5(222)", "Label6(222)"}},
        {8, {"Label4(8)", "Label5(8)"}},
        {91, {"Label4(219)", "Label5(219)"}},
        {49, {"Label4(49)", "Label6(49)"}},
        {65, {"Label4(65)"}},
        {32, {"Label4(32)"}},
        {97, {}}, // a small letter has no key
        {33, {}}, // nor a shifted character
        {126, {}},
        {0, {}},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.target);
        startRun();
        setTarget(c.target);
        tick();
        EXPECT_EQ(litLabels(), c.labels);
        tick();
        tick(); // dark phase
        EXPECT_EQ(litLabels(), kNothing);
        engine().jijiantingzhi_Click();
        tick(); // as the countdown of the next Start would: the phase restarts
    }
}

struct FingerCase {
    int style;
    int target;
    const char* lit; // the bar on a lit tick; Shift stays the same when dark
};

TEST_F(Keyboard, FingerAndShiftHints)
{
    const std::vector<FingerCase> cases = {
        {0, 32, "........|.."},  // Space: thumbs have no button
        {0, 102, "...#....|.."}, // f
        {0, 70, "...#....|.."},  // F
        {11, 65, "#.......|.#"}, // A: right Shift, steadily
        {11, 63, ".......#|#."}, // ?: left Shift
        {11, 47, ".......#|.."}, // /: no Shift
        {11, 97, "#.......|.."}, // a
        {9, 65, "#.......|.."},  // the Shift hint belongs to style 11 only
        {3, 16, "#.......|.."},  // the left Shift key itself
        {3, 26, ".......#|.."},  // right Shift
        {11, 32, "........|.."},
    };
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", target " << c.target);
        keyboard().fengge1_Click(c.style);
        startRun();
        setTarget(c.target);
        tick();
        EXPECT_EQ(fingers(), c.lit);
        tick();
        tick(); // dark: the finger goes out, the Shift hint stays
        std::string dark = c.lit;
        std::replace(dark.begin(), dark.begin() + 8, '#', '.');
        EXPECT_EQ(fingers(), dark);
        engine().jijiantingzhi_Click();
        tick();
        EXPECT_EQ(fingers(), kNoFinger);
    }
}

TEST_F(Keyboard, FingerHintsSwitchOffAndOnKeepingTheirPhase)
{
    keyboard().fengge1_Click(11);
    startRun();
    setTarget(65);
    tick();
    ASSERT_EQ(fingers(), "#.......|.#");

    controls().zhifa->trigger(); // through the menu
    EXPECT_FALSE(controls().zhifa->isChecked());
    for (int i = 0; i < 3; ++i) {
        tick();
        EXPECT_EQ(fingers(), kNoFinger);
        EXPECT_EQ(keyboard().fingerPhase(), 1); // held while off
        if (i == 0) {
            // The key goes on blinking on its own.
            EXPECT_EQ(litLabels(), std::set<std::string>{"Label4(65)"});
        }
    }

    controls().zhifa->trigger();
    EXPECT_TRUE(controls().zhifa->isChecked());
    tick();
    EXPECT_EQ(keyboard().fingerPhase(), 2);
    EXPECT_EQ(fingers(), "#.......|.#");
    tick();
    EXPECT_EQ(fingers(), "........|.#");
}

struct StyleCase {
    int index;
    const char* title;
    bool keyboardShown;
};

TEST_F(Keyboard, ChoosingAStyleMovesTheMarkShowsThePanelAndSetsTheTitle)
{
    const std::vector<StyleCase> cases = {
        {5, "Kelvane-数字和字母(大写显示)", false},
        {0, "Kelvane-字母和数字", true},
        {6, "Kelvane-数字和字母(小写显示)", false},
        {1, "Kelvane-26个字母", true},
        {7, "Kelvane-26个字母", false},
        {2, "Kelvane-10个数字", true},
        {8, "Kelvane-10个数字", false},
        {3, "Kelvane-全部按键", true},
        {9, "Kelvane-全部按键(大写显示)", false},
        {10, "Kelvane-全部按键(小写显示)", false},
        {11, "Kelvane-全部字符", false},
        {11, "Kelvane-全部字符", false}, // the same style again
    };
    EXPECT_EQ(controls().Label1->text(), QStringLiteral("K e l v a n e"));
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.index);
        controls().fengge1[c.index]->trigger();
        EXPECT_EQ(checkedIndex(controls().fengge1), c.index);
        EXPECT_EQ(checkedStyles(), 1);
        EXPECT_EQ(controls().Label1->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(controls().Frame2->isHidden(), !c.keyboardShown);
        EXPECT_EQ(engine().displayStyle(), c.index);
    }
}

TEST_F(Keyboard, ADamagedStyleIndexKeepsTheCurrentStyle)
{
    keyboard().fengge1_Click(7);
    for (int damaged : {4, 99, -1, 12, -32768}) {
        SCOPED_TRACE(damaged);
        keyboard().fengge1_Click(damaged);
        EXPECT_EQ(checkedIndex(controls().fengge1), 7);
        EXPECT_EQ(checkedStyles(), 1);
        EXPECT_EQ(controls().Label1->text(), QStringLiteral("Kelvane-26个字母"));
        EXPECT_TRUE(controls().Frame2->isHidden());
    }
}

TEST_F(Keyboard, StyleSwitchDuringARunKeepsTheRunAndItsTarget)
{
    startRun();
    setTarget(65);
    tick();
    controls().fengge1[5]->trigger();
    EXPECT_TRUE(controls().Frame2->isHidden());
    EXPECT_TRUE(engine().isRunning());
    EXPECT_EQ(engine().state().targetCode, TargetCode{65});
    // The colouring goes on unseen...
    tick();
    EXPECT_EQ(litLabels(), std::set<std::string>{"Label4(65)"});
    tick();
    EXPECT_EQ(litLabels(), kNothing);
    tick();
    tick();
    // ...and the keyboard shown again shows the current phase at once.
    controls().fengge1[1]->trigger();
    EXPECT_FALSE(controls().Frame2->isHidden());
    EXPECT_EQ(litLabels(), std::set<std::string>{"Label4(65)"});
    EXPECT_EQ(fingers(), "#.......|..");
}

// Counts colour changes that reach the widgets: a tick that finds every
// colour as it should be changes none, so nothing is repainted (and a tick
// never puts a key out and lights it again in one go).
class PaletteWrites : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            ++count;
        }
        return false;
    }
    int count = 0;
};

TEST_F(Keyboard, SteadyTicksChangeNoColour)
{
    PaletteWrites writes;
    for (int i = 0; i <= kMaxKeyIndex; ++i) {
        for (Label* label : {keyboard().Label4(i), keyboard().Label5(i), keyboard().Label6(i)}) {
            if (label != nullptr) {
                label->installEventFilter(&writes);
            }
        }
    }
    for (ColorButton* button : controls().Command2) {
        button->installEventFilter(&writes);
    }
    for (ColorButton* button : controls().Command3) {
        button->installEventFilter(&writes);
    }
    keyboard().fengge1_Click(11);
    tick();
    tick();
    EXPECT_EQ(writes.count, 0) << "idle ticks";

    startRun();
    setTarget(65); // A: one cap, finger 0 and the right Shift
    // Ticks 1..5: lit, lit, dark, dark, lit. Only phase changes write.
    const std::vector<bool> writesExpected = {true, false, true, false, true};
    for (std::size_t i = 0; i < writesExpected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        writes.count = 0;
        tick();
        if (writesExpected[i]) {
            EXPECT_GT(writes.count, 0);
        } else {
            EXPECT_EQ(writes.count, 0);
        }
    }
}

TEST_F(Keyboard, RightButtonOnAKeyCapOpensTheFileMenu)
{
    window();
    auto release = [](QWidget* widget, Qt::MouseButton button) {
        const QPointF at(3, 3);
        QMouseEvent event(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    release(keyboard().Label4(65), Qt::LeftButton);
    release(keyboard().Label4(65), Qt::MiddleButton);
    release(keyboard().Label6(49), Qt::RightButton); // upper symbols have no menu
    EXPECT_TRUE(dialogs.popups.empty());

    release(keyboard().Label4(65), Qt::RightButton);
    release(keyboard().Label5(188), Qt::RightButton);
    ASSERT_EQ(dialogs.popups.size(), 2u);
    EXPECT_EQ(dialogs.popups[0].menu, controls().wenjian);
    EXPECT_EQ(dialogs.popups[1].menu, controls().wenjian);
}

TEST_F(Keyboard, PanelShowsTheKeysTheLinesAndTheHighlight)
{
    window().show();
    startRun();
    setTarget(13);
    tick();
    const QImage image = controls().Frame2->grab().toImage();
    auto at = [&](int xTwips, int yTwips) {
        return image.pixelColor(xTwips / kTwipsPerPixel, yTwips / kTwipsPerPixel);
    };
    const QColor green(128, 255, 128);
    const QColor yellow(255, 255, 192);
    // Both parts of Enter are lit; its outline stays in the text colour.
    EXPECT_EQ(at(6900, 2600), green);             // upper part (Label6)
    EXPECT_EQ(at(6300, 3300), green);             // lower part, below "Enter"
    EXPECT_EQ(at(6870, 2520), QColor(Qt::black)); // top edge of the outline
    EXPECT_EQ(at(7200, 2900), QColor(Qt::black)); // right edge
    EXPECT_EQ(at(7080, 2800), QColor(Qt::black)); // arrow stroke
    // An unlit cap, near its bottom-right corner inside the border.
    EXPECT_EQ(at(900 + 435 - 60, 3000 + 375 - 60), yellow);
    // The lines take no clicks; the hint line and countdown lie above them.
    EXPECT_TRUE(keyboard().lines()->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QObjectList order = controls().Frame2->children();
    const auto z = [&](QObject* child) { return order.indexOf(child); };
    EXPECT_GT(z(keyboard().lines()), z(keyboard().Label6(13)));
    EXPECT_GT(z(controls().Label7), z(keyboard().lines()));
    EXPECT_GT(z(controls().daojishi[1]), z(keyboard().lines()));
    EXPECT_GT(z(controls().Label8), z(keyboard().lines()));
}

} // namespace
} // namespace kelvane::test

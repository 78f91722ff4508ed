// The Chinese drills are opened the first time one of their styles is
// shown, never by a window that starts in a key style; a window whose
// drills cannot be opened says so in their styles and refuses to start
// them, and the key practice goes on.
#include "engine/unavailabledrill.h"
#include "fakes.h"

#include <QDir>

namespace kelvane::test {
namespace {

class DrillsOnDemand : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        chineseDrills = [this]() -> OpenChineseDrills {
            ++found;
            return opens ? &openChineseDrills : nullptr;
        };
    }

    int found = 0;     // times the window looked for the drills' entry point
    bool opens = true; // false: as where the module is missing
};

TEST_F(DrillsOnDemand, AreOpenedOnceByTheFirstChoiceOfTheirStylesAndNotBefore)
{
    window().Timer5_Timer(); // the settings restored, as at start
    controls().fengge1[0]->trigger();
    startRun();
    for (int i = 0; i < 10; ++i) {
        tick();
    }
    engine().jijiantingzhi_Click();
    EXPECT_EQ(found, 0) << "the key practice opened the drills";

    for (const int style : {kRadicalStyle, kCharacterStyle, kTextStyle, kShortCodeStyle,
                            kPhraseStyle, 0, kRadicalStyle}) {
        controls().fengge1[style]->trigger();
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(engine().currentDrill().kind(), DrillKind::Radicals);
}

TEST_F(DrillsOnDemand, RememberedAtStartAreOpenedWithTheWindow)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库")));
    window().Timer5_Timer();
    controls().fengge1[kCharacterStyle]->trigger(); // remembered as it is chosen
    ASSERT_EQ(found, 1);
    rebuild();
    found = 0;
    window().Timer5_Timer();
    EXPECT_EQ(found, 1);
    EXPECT_EQ(engine().currentDrill().kind(), DrillKind::Characters);
}

TEST_F(DrillsOnDemand, MissingTheirStylesSayWhyAndTheKeyPracticeGoesOn)
{
    opens = false;
    for (const int style :
         {kRadicalStyle, kCharacterStyle, kTextStyle, kShortCodeStyle, kPhraseStyle}) {
        SCOPED_TRACE(style);
        controls().fengge1[style]->trigger();
        if (style != kTextStyle) { // the keyboard panel is hidden in its style
            EXPECT_TRUE(controls().shuoming->isVisibleTo(&window()));
            EXPECT_EQ(controls().shuoming->text(), UnavailableDrill::refusal());
            EXPECT_FALSE(controls().Label7->isVisibleTo(&window())) << "the hint line over it";
        }
        engine().jijiankaishi_Click();
        clock.advance(5.01);
        engine().countdownTick();
        EXPECT_FALSE(engine().isRunning());
        EXPECT_FALSE(engine().isCountingDown());
    }
    EXPECT_EQ(found, 1) << "looked for again at every choice";

    controls().fengge1[0]->trigger();
    EXPECT_FALSE(controls().shuoming->isVisibleTo(&window()));
    startRun();
    tick();
    EXPECT_TRUE(engine().isRunning());
}

} // namespace
} // namespace kelvane::test

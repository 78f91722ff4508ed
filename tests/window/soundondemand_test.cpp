#include "app/soundondemand.h"
#include "fakes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kelvane::test {
namespace {

// The module's four channels, recording what reaches them.
class RecordingBackend final : public SoundBackend {
public:
    Mp3Play& channel(int index) override { return channels.at(static_cast<std::size_t>(index)); }
    std::array<RecordingMp3Play, kChannelCount> channels;
};

// What the module's entry point hands out, and how often it was found.
RecordingBackend* g_opened = nullptr;
int g_found = 0;

SoundBackend* openRecording()
{
    g_opened = new RecordingBackend;
    return g_opened;
}

OpenSound findRecording()
{
    ++g_found;
    return &openRecording;
}

OpenSound findNothing()
{
    ++g_found;
    return nullptr;
}

// Runs the loading job at once; its result still comes through the event
// loop, as from the loading thread.
void runAtOnce(std::function<void()> job)
{
    job();
}

class SoundOnDemandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_opened = nullptr;
        g_found = 0;
    }

public:
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }
    void paint()
    {
        QEvent event(QEvent::Paint);
        QCoreApplication::sendEvent(&target, &event);
        settle();
    }
    void pressKey()
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&target, &event);
        settle();
    }
    void click()
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &event);
        settle();
    }
    static void playOn(SoundOnDemand& sound, int channel, const QString& path)
    {
        Mp3Play* player = sound.players()[static_cast<std::size_t>(channel)];
        player->open(path);
        player->play();
        settle();
    }

    QObject target;
};

TEST_F(SoundOnDemandTest, AnIdleWindowNeverLoadsTheModule)
{
    SoundOnDemand sound(&findRecording, &runAtOnce);
    paint();
    paint();
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
    settle();
    EXPECT_EQ(g_found, 0);
    EXPECT_FALSE(sound.loadingStarted());
    EXPECT_EQ(sound.players()[kKeyChannel]->state(), 0);
}

// What first asks for the module, and when it comes.
struct FirstNeed {
    const char* name;
    void (*before)(SoundOnDemandTest&); // before the first paint
    void (*after)(SoundOnDemandTest&);  // after it
};

class FirstNeedTest : public SoundOnDemandTest, public ::testing::WithParamInterface<FirstNeed> {};

TEST_P(FirstNeedTest, LoadsOnceAfterTheFirstPaint)
{
    SoundOnDemand sound(&findRecording, &runAtOnce);
    GetParam().before(*this);
    EXPECT_EQ(g_found, 0) << "nothing loads before the window is painted";
    paint();
    GetParam().after(*this);
    EXPECT_EQ(g_found, 1);
    ASSERT_NE(g_opened, nullptr);
    // More presses and sounds load nothing more.
    pressKey();
    click();
    EXPECT_EQ(g_found, 1);
    // The channels now reach the module's.
    playOn(sound, kErrorChannel, QStringLiteral("/s/error"));
    EXPECT_EQ(g_opened->channels[kErrorChannel].played(), std::vector<QString>{"/s/error"});
}

INSTANTIATE_TEST_SUITE_P(Triggers, FirstNeedTest,
                         ::testing::Values(FirstNeed{"KeyPress", [](SoundOnDemandTest&) {},
                                                     [](SoundOnDemandTest& t) { t.pressKey(); }},
                                           FirstNeed{"MouseButtonPress", [](SoundOnDemandTest&) {},
                                                     [](SoundOnDemandTest& t) { t.click(); }},
                                           FirstNeed{"KeyPressBeforeThePaint",
                                                     [](SoundOnDemandTest& t) { t.pressKey(); },
                                                     [](SoundOnDemandTest&) {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundOnDemandTest, ASoundAskedForBeforeThePaintPlaysOnceTheModuleIsThere)
{
    // Remembered background music is asked for while the window is built.
    SoundOnDemand sound(&findRecording, &runAtOnce);
    playOn(sound, kMusicChannel, QStringLiteral("/s/music.mp3"));
    EXPECT_EQ(g_found, 0);
    paint();
    EXPECT_EQ(g_found, 1);
    ASSERT_NE(g_opened, nullptr);
    EXPECT_EQ(g_opened->channels[kMusicChannel].played(), std::vector<QString>{"/s/music.mp3"});
    EXPECT_TRUE(g_opened->channels[kKeyChannel].calls.empty());
}

TEST_F(SoundOnDemandTest, LoadedAheadTheModuleIsAttachedOnlyAfterThePaint)
{
    // Remembered music: the libraries load from the start, but opening the
    // back end (which checks the sound device) is no part of the first frame.
    SoundOnDemand sound(&findRecording, &runAtOnce);
    sound.loadAhead();
    settle();
    EXPECT_EQ(g_found, 1);
    EXPECT_EQ(g_opened, nullptr) << "not attached before the first paint";
    playOn(sound, kMusicChannel, QStringLiteral("/s/music.mp3"));
    EXPECT_EQ(g_opened, nullptr);
    paint();
    ASSERT_NE(g_opened, nullptr);
    EXPECT_EQ(g_opened->channels[kMusicChannel].played(), std::vector<QString>{"/s/music.mp3"});
    pressKey();
    EXPECT_EQ(g_found, 1) << "loaded once";

    // Without the module, loaded ahead or not, every channel stays silent.
    sound.close();
    g_found = 0;
    SoundOnDemand none(&findNothing, &runAtOnce);
    none.loadAhead();
    paint();
    playOn(none, kKeyChannel, QStringLiteral("/s/a"));
    EXPECT_EQ(g_found, 1);
    EXPECT_EQ(none.players()[kKeyChannel]->state(), 0);
}

TEST_F(SoundOnDemandTest, ASoundAskedForAfterThePaintLoadsAndPlays)
{
    SoundOnDemand sound(&findRecording, &runAtOnce);
    paint();
    playOn(sound, kMnemonicChannel, QStringLiteral("/s/rhyme"));
    EXPECT_EQ(g_found, 1);
    ASSERT_NE(g_opened, nullptr);
    EXPECT_EQ(g_opened->channels[kMnemonicChannel].played(), std::vector<QString>{"/s/rhyme"});
}

TEST_F(SoundOnDemandTest, WithoutTheModuleEveryChannelStaysSilentAndItIsLookedForOnce)
{
    SoundOnDemand sound(&findNothing, &runAtOnce);
    paint();
    playOn(sound, kKeyChannel, QStringLiteral("/s/a"));
    playOn(sound, kKeyChannel, QStringLiteral("/s/b"));
    pressKey();
    EXPECT_EQ(g_found, 1);
    EXPECT_EQ(sound.players()[kKeyChannel]->state(), 0);
}

TEST_F(SoundOnDemandTest, AResultArrivingAfterCloseIsDropped)
{
    SoundOnDemand sound(&findRecording, &runAtOnce);
    paint();
    Mp3Play* key = sound.players()[kKeyChannel];
    key->open(QStringLiteral("/s/a"));
    key->play(); // the job has run; its result waits in the event loop
    sound.close();
    settle();
    EXPECT_EQ(g_opened, nullptr) << "the module's channels are never opened after close";
    key->play();
    settle();
    EXPECT_EQ(g_found, 1);
}

TEST_F(SoundOnDemandTest, TheLoadingThreadFindsTheModuleOffTheWindowThread)
{
    // The program's own runner: a thread of its own, its result posted back.
    std::thread::id foundOn;
    SoundOnDemand sound([&foundOn] {
        foundOn = std::this_thread::get_id();
        return findRecording();
    });
    paint();
    playOn(sound, kKeyChannel, QStringLiteral("/s/a"));
    // The result comes through the event loop once the thread has posted it;
    // close() waits for the thread, so this ends whatever the timing.
    while (g_opened == nullptr && sound.loadingStarted()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    EXPECT_NE(foundOn, std::this_thread::get_id());
    ASSERT_NE(g_opened, nullptr);
    EXPECT_EQ(g_opened->channels[kKeyChannel].played(), std::vector<QString>{"/s/a"});
}

} // namespace
} // namespace kelvane::test

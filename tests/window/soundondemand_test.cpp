#include "app/soundondemand.h"
#include "fakes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <condition_variable>
#include <mutex>

namespace kelvane::test {
namespace {

// Where the back ends were made, started and let go of, and how many live.
struct BackendLife {
    std::mutex mutex;
    std::condition_variable changed;
    int alive = 0;
    std::thread::id madeOn;
    std::thread::id startedOn;
    std::thread::id destroyedOn;
};
BackendLife g_life;

// The module's four channels, recording what reaches them.
class RecordingBackend final : public SoundBackend {
public:
    RecordingBackend()
    {
        const std::lock_guard<std::mutex> lock(g_life.mutex);
        ++g_life.alive;
        g_life.madeOn = std::this_thread::get_id();
    }
    ~RecordingBackend() override
    {
        const std::lock_guard<std::mutex> lock(g_life.mutex);
        --g_life.alive;
        g_life.destroyedOn = std::this_thread::get_id();
        g_life.changed.notify_all();
    }
    Mp3Play& channel(int index) override { return channels.at(static_cast<std::size_t>(index)); }
    void startOnWindowThread() override { g_life.startedOn = std::this_thread::get_id(); }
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

// An entry point that waits until let through, as the sound library's start
// waits on a system bus that never answers.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
};
Gate g_gate;

SoundBackend* openBehindTheGate()
{
    std::unique_lock<std::mutex> lock(g_gate.mutex);
    g_gate.entered = true;
    g_gate.changed.notify_all();
    g_gate.changed.wait(lock, [] { return g_gate.open; });
    return new RecordingBackend;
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
        g_life.madeOn = g_life.startedOn = g_life.destroyedOn = {};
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

TEST_F(SoundOnDemandTest, OpenedAtTheFirstPaintTheModuleIsAttachedAtTheFirstNeed)
{
    // Remembered music: the module loads and the device opens right after
    // the first paint, off the window's thread, ready for the music that
    // the restore starts a little later.
    SoundOnDemand sound(&findRecording, &runAtOnce);
    sound.openAtFirstPaint();
    settle();
    EXPECT_EQ(g_found, 0) << "nothing loads before the window is painted";
    paint();
    EXPECT_EQ(g_found, 1);
    ASSERT_NE(g_opened, nullptr) << "opened at the first paint";
    EXPECT_EQ(g_life.startedOn, std::thread::id()) << "attached only when needed";
    playOn(sound, kMusicChannel, QStringLiteral("/s/music.mp3"));
    EXPECT_EQ(g_life.startedOn, std::this_thread::get_id());
    EXPECT_EQ(g_opened->channels[kMusicChannel].played(), std::vector<QString>{"/s/music.mp3"});
    pressKey();
    EXPECT_EQ(g_found, 1) << "loaded once";
    EXPECT_EQ(g_life.alive, 1) << "opened once";

    // Asked for after the first paint: opened at once.
    g_found = 0;
    SoundOnDemand late(&findRecording, &runAtOnce);
    paint();
    late.openAtFirstPaint();
    settle();
    EXPECT_EQ(g_found, 1);
    late.close();

    // Without the module, opened early or not, every channel stays silent.
    sound.close();
    g_found = 0;
    SoundOnDemand none(&findNothing, &runAtOnce);
    none.openAtFirstPaint();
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
    {
        SoundOnDemand sound(&findRecording, &runAtOnce);
        paint();
        Mp3Play* key = sound.players()[kKeyChannel];
        key->open(QStringLiteral("/s/a"));
        key->play(); // the job has run; its result waits in the event loop
        ASSERT_NE(g_opened, nullptr);
        EXPECT_TRUE(sound.close());
        settle();
        EXPECT_EQ(g_life.alive, 0) << "the back end made is let go of, never attached";
        EXPECT_EQ(g_life.startedOn, std::thread::id());
        key->play();
        settle();
        EXPECT_EQ(g_found, 1);
    }
    // Closed before the result is handled, and gone before it comes.
    g_found = 0;
    auto sound = std::make_unique<SoundOnDemand>(&findRecording, &runAtOnce);
    paint();
    playOn(*sound, kKeyChannel, QStringLiteral("/s/a"));
    sound->players()[kErrorChannel]->open(QStringLiteral("/s/error"));
    sound.reset();
    settle();
    EXPECT_EQ(g_life.alive, 0);
}

TEST_F(SoundOnDemandTest, TheModuleIsFoundAndOpenedOffTheWindowThread)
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
    while (g_life.startedOn == std::thread::id() && sound.loadingStarted()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const std::thread::id window = std::this_thread::get_id();
    EXPECT_NE(foundOn, window);
    EXPECT_NE(g_life.madeOn, window) << "the device opens off the window's thread";
    EXPECT_EQ(g_life.startedOn, window) << "what runs by the event loop starts on its thread";
    ASSERT_NE(g_opened, nullptr);
    EXPECT_EQ(g_opened->channels[kKeyChannel].played(), std::vector<QString>{"/s/a"});
    EXPECT_TRUE(sound.close());
    EXPECT_EQ(g_life.destroyedOn, window);
}

TEST_F(SoundOnDemandTest, AnOpeningThatNeverEndsHoldsUpNeitherTheWindowNorTheEnd)
{
    g_gate.entered = g_gate.open = false;
    auto sound = std::make_unique<SoundOnDemand>([] { return &openBehindTheGate; });
    paint();
    playOn(*sound, kKeyChannel, QStringLiteral("/s/a"));
    {
        std::unique_lock<std::mutex> lock(g_gate.mutex);
        ASSERT_TRUE(
            g_gate.changed.wait_for(lock, std::chrono::seconds(30), [] { return g_gate.entered; }));
    }
    // Meanwhile the window's thread goes on: keys, clicks and sounds asked
    // for return at once, silent.
    pressKey();
    click();
    playOn(*sound, kErrorChannel, QStringLiteral("/s/error"));
    playOn(*sound, kMusicChannel, QStringLiteral("/s/music.mp3"));
    for (int channel = 0; channel < kChannelCount; ++channel) {
        EXPECT_EQ(sound->players()[static_cast<std::size_t>(channel)]->state(), 0);
    }
    // At the end the job is left behind, not waited for.
    EXPECT_FALSE(sound->close(std::chrono::milliseconds(0)));
    sound.reset();
    // Should the device open after all, the job lets go of it itself.
    {
        const std::lock_guard<std::mutex> lock(g_gate.mutex);
        g_gate.open = true;
        g_gate.changed.notify_all();
    }
    std::unique_lock<std::mutex> lock(g_life.mutex);
    ASSERT_TRUE(g_life.changed.wait_for(lock, std::chrono::seconds(30),
                                        [] { return g_life.destroyedOn != std::thread::id(); }));
    EXPECT_EQ(g_life.alive, 0);
    EXPECT_NE(g_life.destroyedOn, std::this_thread::get_id());
}

} // namespace
} // namespace kelvane::test

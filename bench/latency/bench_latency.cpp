// From a key press to the first audible sample, in the program's own
// process: the real main window receives a key event during a run; its
// sound starts on the real SDL2_mixer channels (SDL's dummy driver, which
// takes one 512-frame buffer every 11 ms as a sound card would); SDL_mixer's
// post-mix hook sees every buffer after mixing. For each press:
//
//   key -> play     the key event sent until the channel's play() returned,
//                   after a pause (a press that follows idle time), and for
//                   the fifth of five presses back to back (fast typing)
//   play -> mix     play() returned until the hook got the first buffer
//                   holding an audible sample (above -40 dBFS)
//   offset          where in that buffer the first audible sample lies
//   key -> sound    key event until that sample: key -> play + play -> mix
//                   + offset
//
// Goal: play -> mix plus offset within one buffer (512 frames, 11.6 ms) plus
// 2 ms.
//
//   bench_latency [PRESSES]     prints one summary line per kind of press

#include "app/form1.h"
#include "audio/sdlaudio.h"
#include "engine/judging.h"
#include "platform/qtservices.h"
#include "quietservices.h"
#include "window/faces.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

namespace {

using namespace kelvane;
using namespace kelvane::bench;
using Steady = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kAudible = 328; // -40 dBFS of a 16-bit sample

// What the post-mix hook saw since it was armed. Written by the audio
// thread, read by the main thread after `found`.
struct MixWatch {
    std::atomic_bool armed{false};
    std::atomic_bool found{false};
    std::atomic<long long> silentBuffers{0};
    Steady::time_point at;
    int offsetFrames = 0;
    int bufferFrames = 0;
};
MixWatch g_watch;

void postMix(void*, Uint8* stream, int length)
{
    const auto now = Steady::now();
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int count = length / static_cast<int>(sizeof(Sint16));
    int first = -1;
    for (int i = 0; i < count; ++i) {
        if (std::abs(static_cast<int>(samples[i])) > kAudible) {
            first = i;
            break;
        }
    }
    if (first < 0) {
        g_watch.silentBuffers.fetch_add(1);
        return;
    }
    if (g_watch.armed.load() && !g_watch.found.load()) {
        g_watch.at = now;
        g_watch.offsetFrames = first / 2; // stereo
        g_watch.bufferFrames = count / 2;
        g_watch.found.store(true);
    }
}

// The real channel, noting when play() returns.
class TimedPlay final : public Mp3Play {
public:
    explicit TimedPlay(Mp3Play& inner) : m_inner(inner) {}
    void stop() override { m_inner.stop(); }
    int state() override { return m_inner.state(); }
    int open(const QString& path) override { return m_inner.open(path); }
    void play() override
    {
        m_inner.play();
        played = Steady::now();
        ++plays;
    }
    Steady::time_point played;
    long plays = 0;

private:
    Mp3Play& m_inner;
};

// The monotonic clock, moved on at will past the countdown.
class SkippingClock final : public Clock {
public:
    double now() const override
    {
        return std::chrono::duration<double>(Steady::now().time_since_epoch()).count() + m_skip;
    }
    void skip(double seconds) { m_skip += seconds; }

private:
    double m_skip = 0;
};

double ms(Steady::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Waits until the hook has seen two silent buffers in a row since now.
bool awaitSilence()
{
    const auto end = Steady::now() + std::chrono::seconds(2);
    const long long start = g_watch.silentBuffers.load();
    while (Steady::now() < end) {
        if (g_watch.silentBuffers.load() >= start + 2) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

struct Sample {
    double keyToPlay = 0;
    double keyToPlayAgain = 0;
    double playToMix = 0;
    double offset = 0; // ms
    double keyToSound = 0;
    int offsetFrames = 0;
};

double quantile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void report(const char* kind, const std::vector<Sample>& samples, int bufferFrames)
{
    std::vector<double> keyToPlay;
    std::vector<double> keyToPlayAgain;
    std::vector<double> playToMix;
    std::vector<double> toAudible;
    std::vector<double> keyToSound;
    std::vector<double> offsets;
    for (const Sample& s : samples) {
        keyToPlay.push_back(s.keyToPlay * 1000); // microseconds
        keyToPlayAgain.push_back(s.keyToPlayAgain * 1000);
        playToMix.push_back(s.playToMix);
        toAudible.push_back(s.playToMix + s.offset);
        keyToSound.push_back(s.keyToSound);
        offsets.push_back(s.offsetFrames);
    }
    const double goal = bufferFrames * 1000.0 / kRate + 2;
    // The goal holds from the key event on, so the time to play() counts.
    const long over =
        std::count_if(keyToSound.begin(), keyToSound.end(), [goal](double v) { return v > goal; });
    std::printf("latency %s presses=%zu buffer_frames=%d key_to_play_us_median=%.1f "
                "key_to_play_us_max=%.1f key_to_play_back_to_back_us_median=%.1f "
                "play_to_mix_ms_median=%.2f play_to_mix_ms_max=%.2f "
                "offset_frames_median=%.0f offset_frames_max=%.0f "
                "play_to_audible_ms_median=%.2f play_to_audible_ms_p99=%.2f "
                "play_to_audible_ms_max=%.2f key_to_sound_ms_median=%.2f "
                "key_to_sound_ms_max=%.2f goal_ms=%.1f over_goal=%ld\n",
                kind, samples.size(), bufferFrames, quantile(keyToPlay, 0.5),
                quantile(keyToPlay, 1), quantile(keyToPlayAgain, 0.5), quantile(playToMix, 0.5),
                quantile(playToMix, 1), quantile(offsets, 0.5), quantile(offsets, 1),
                quantile(toAudible, 0.5), quantile(toAudible, 0.99), quantile(toAudible, 1),
                quantile(keyToSound, 0.5), quantile(keyToSound, 1), goal, over);
}

class Bench {
public:
    Bench()
        : m_audio("dummy"), m_key(m_audio.channel(kKeyChannel)),
          m_error(m_audio.channel(kErrorChannel)), m_mnemonic(m_audio.channel(kMnemonicChannel)),
          m_music(m_audio.channel(kMusicChannel))
    {
        // The recordings through a link: the program folder stays a
        // temporary one, where the settings file may go.
        QDir(m_folder.path()).mkdir(QStringLiteral("数据库"));
        QFile::link(QStringLiteral(KELVANE_SOURCE_DIR "/assets/sounds/声音"),
                    m_folder.filePath(QStringLiteral("声音")));
        Services services =
            m_quiet.services(Locations::portable(m_folder.path() + QLatin1Char('/')), m_clock,
                             m_random, {&m_key, &m_error, &m_mnemonic, &m_music});
        services.chineseDrills = [] { return &openChineseDrills; };
        m_form = std::make_unique<Form1>(services);
        m_form->show();
        m_form->Timer5_Timer();             // settings restored, as at start
        m_form->levels().zongshu_Click(16); // 2000: the run outlasts the presses
        QCoreApplication::processEvents();
    }

    bool isOpen() const { return m_audio.isOpen(); }

    void keySound(int index)
    {
        m_form->sounds().suppressNextPreview();
        m_form->sounds().shengyin1_Click(index);
    }

    void startRun()
    {
        PracticeEngine& engine = m_form->engine();
        engine.jijiankaishi_Click();
        m_clock.skip(5.01);
        engine.countdownTick();
    }

    // A press of the target key (right) or of Tab, never a target (wrong).
    void press(bool right)
    {
        int key = Qt::Key_Tab;
        if (right) {
            key = number(expectedKey(m_form->engine().state().targetCode));
        }
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &up);
    }

    void stopAll()
    {
        for (Mp3Play* channel : {static_cast<Mp3Play*>(&m_key), static_cast<Mp3Play*>(&m_error)}) {
            channel->stop();
        }
    }

    // Times `presses` presses; the channel that plays is `channel`.
    // With `afterRest`, each press finds the device resting, closed, as
    // after a long silence.
    std::vector<Sample> measure(bool right, TimedPlay& channel, int presses, int& bufferFrames,
                                bool afterRest)
    {
        std::vector<Sample> samples;
        std::mt19937 phase(7);
        std::uniform_int_distribution<int> micros(0, 11610);
        // Warm up: every recording decoded once into the cache.
        for (int i = 0; i < 300; ++i) {
            press(right);
        }
        for (int i = 0; i < presses; ++i) {
            stopAll();
            if (afterRest) {
                if (!m_audio.closeIfIdle()) {
                    std::fprintf(stderr, "the device did not rest\n");
                    break;
                }
                m_audio.waitUntilClosed();
            } else if (!awaitSilence()) {
                std::fprintf(stderr, "no silent buffers: is the audio thread running?\n");
                break;
            }
            // Any moment within a buffer's time.
            std::this_thread::sleep_for(std::chrono::microseconds(micros(phase)));
            const long before = channel.plays;
            g_watch.found.store(false);
            g_watch.armed.store(true);
            const auto pressed = Steady::now();
            press(right);
            if (channel.plays == before) {
                std::fprintf(stderr, "a press played nothing\n");
                g_watch.armed.store(false);
                continue;
            }
            const auto end = Steady::now() + std::chrono::milliseconds(500);
            while (!g_watch.found.load() && Steady::now() < end) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            g_watch.armed.store(false);
            if (!g_watch.found.load()) {
                std::fprintf(stderr, "nothing audible within 500 ms\n");
                continue;
            }
            Sample s;
            s.keyToPlay = ms(channel.played - pressed);
            s.playToMix = ms(g_watch.at - channel.played);
            s.offsetFrames = g_watch.offsetFrames;
            s.offset = g_watch.offsetFrames * 1000.0 / kRate;
            s.keyToSound = ms(g_watch.at - pressed) + s.offset;
            bufferFrames = g_watch.bufferFrames;
            // Presses back to back, as in fast typing: the fifth is timed,
            // with everything it touches in the caches.
            for (int k = 0; k < 4; ++k) {
                press(right);
            }
            const long playsBefore = channel.plays;
            const auto again = Steady::now();
            press(right);
            if (channel.plays != playsBefore) {
                s.keyToPlayAgain = ms(channel.played - again);
            }
            samples.push_back(s);
        }
        return samples;
    }

    TimedPlay& keyChannel() { return m_key; }
    TimedPlay& errorChannel() { return m_error; }

private:
    SdlAudio m_audio;
    TimedPlay m_key;
    TimedPlay m_error;
    TimedPlay m_mnemonic;
    TimedPlay m_music;
    SkippingClock m_clock;
    SeededRandom m_random{1};
    QuietServices m_quiet;
    QTemporaryDir m_folder;
    std::unique_ptr<Form1> m_form;
};

} // namespace

int main(int argc, char** argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    useCutFaces(programFolder());
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    Bench bench;
    if (!bench.isOpen()) {
        std::fprintf(stderr, "the dummy audio device did not open\n");
        return 1;
    }
    Mix_SetPostMix(postMix, nullptr);

    struct Kind {
        const char* name;
        int keySound; // shengyin1 index
        bool right;
        bool errorChannel;
        bool afterRest;
    };
    const Kind kinds[] = {
        {"wrong_key_error_sound", 1, false, true, false},
        {"right_key_effect_sound", 2, true, false, false},
        {"right_key_spoken_name", 1, true, false, false},
        {"wrong_key_after_silence", 1, false, true, true},
    };
    int status = 0;
    for (const Kind& kind : kinds) {
        bench.keySound(kind.keySound);
        bench.startRun(); // the count starts again
        int bufferFrames = 0;
        TimedPlay& channel = kind.errorChannel ? bench.errorChannel() : bench.keyChannel();
        const std::vector<Sample> samples =
            bench.measure(kind.right, channel, presses, bufferFrames, kind.afterRest);
        if (samples.empty()) {
            std::fprintf(stderr, "%s: no measurement\n", kind.name);
            status = 1;
            continue;
        }
        report(kind.name, samples, bufferFrames);
    }
    Mix_SetPostMix(nullptr, nullptr);
    return status;
}

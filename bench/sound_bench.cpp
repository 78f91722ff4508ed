// How long starting a sound keeps the user-interface thread: the restart
// sequence (stop, wait for idle, open, play) on the real channels, with SDL's
// dummy driver standing in for a sound card.

#include "audio/restartandplay.h"
#include "audio/sdlaudio.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using kelvane::SdlAudio;

QString recording(const char* relative)
{
    return QStringLiteral(KELVANE_SOURCE_DIR "/assets/sounds/声音/") + QString::fromUtf8(relative);
}

SdlAudio* g_audio = nullptr;

// Times every call on its own, so the report can give the median and the
// slow tail of single key presses rather than only a mean.
template <typename Prepare>
void timeRestarts(benchmark::State& state, int channel, const QString& path, Prepare prepare)
{
    if (g_audio == nullptr || !g_audio->isOpen()) {
        state.SkipWithError("no audio device");
        return;
    }
    kelvane::Mp3Play& player = g_audio->channel(channel);
    const kelvane::SteadyClock clock;
    kelvane::restartAndPlay(player, path, clock);
    if (player.state() == 0) {
        state.SkipWithError("the channel does not play the file");
        return;
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        kelvane::restartAndPlay(player, path, clock);
        const auto end = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
    }
    player.stop();
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double fraction) {
        return seconds[static_cast<std::size_t>(fraction *
                                                static_cast<double>(seconds.size() - 1))];
    };
    state.counters["median_us"] = at(0.5) * 1e6;
    state.counters["p99_us"] = at(0.99) * 1e6;
    state.counters["max_us"] = seconds.back() * 1e6;
}

// A key press: the spoken name was played before and is in the cache.
void BM_RestartAndPlay_CachedVoice(benchmark::State& state)
{
    timeRestarts(state, kelvane::kKeyChannel, recording("字符声音/a"), [] {});
}

// The first time a sound plays: it is decoded from the file.
void BM_RestartAndPlay_FirstDecode(benchmark::State& state)
{
    timeRestarts(state, kelvane::kKeyChannel, recording("字符声音/a"),
                 [] { g_audio->cache()->clear(); });
}

// A mnemonic recital on the music channel: opened for streaming, not decoded.
void BM_RestartAndPlay_StreamedRecital(benchmark::State& state)
{
    timeRestarts(state, kelvane::kMusicChannel, recording("五笔口诀/五笔口诀86版/配乐五笔口诀86版"),
                 [] {});
}

BENCHMARK(BM_RestartAndPlay_CachedVoice)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestartAndPlay_FirstDecode)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestartAndPlay_StreamedRecital)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SdlAudio audio("dummy");
    g_audio = &audio;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_audio = nullptr;
    return 0;
}

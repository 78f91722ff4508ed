#pragma once
// The four sound channels, played through SDL2_mixer.

#include "platform/backends.h"
#include "platform/mp3play.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

struct Mix_Chunk;
class QTimer;

namespace kelvane {

// Short recordings decoded once and reused while the file on disk keeps its
// size and modification time, so that a key's sound starts without decoding.
// Least recently used entries go first when a bound is reached. A chunk is
// freed only when neither the cache nor a channel holds it any more, and any
// mixer channel still playing it is halted first. Needs the audio device open
// (chunks are converted to its format) and must not outlive it.
class ChunkCache {
public:
    static constexpr std::size_t kDefaultMaxEntries = 128;
    static constexpr std::size_t kDefaultMaxBytes = 16u * 1024u * 1024u;

    explicit ChunkCache(std::size_t maxEntries = kDefaultMaxEntries,
                        std::size_t maxBytes = kDefaultMaxBytes);
    ~ChunkCache();
    ChunkCache(const ChunkCache&) = delete;
    ChunkCache& operator=(const ChunkCache&) = delete;

    // The decoded recording at `path`, or null when the file is missing,
    // empty, cut short or not audio.
    std::shared_ptr<Mix_Chunk> load(const QString& path);
    void clear();

    std::size_t entries() const { return m_entries.size(); }
    std::size_t bytes() const { return m_bytes; }
    // How many files were decoded so far (cache misses that decoded).
    int decodeCount() const { return m_decodes; }

private:
    struct Entry {
        std::shared_ptr<Mix_Chunk> chunk;
        qint64 size = 0;
        QDateTime modified;
        std::size_t bytes = 0;
        std::list<QString>::iterator use;
    };
    void erase(std::unordered_map<QString, Entry>::iterator it);
    void trim();

    std::size_t m_maxEntries;
    std::size_t m_maxBytes;
    std::size_t m_bytes = 0;
    int m_decodes = 0;
    std::unordered_map<QString, Entry> m_entries;
    std::list<QString> m_useOrder; // most recent first
};

// Opens the audio device and hands out the program's four channels: key,
// error and mnemonic play short files from the chunk cache, each on its own
// mixer channel; music streams its file. Without a device every channel
// stays silent and fails to open files. Only one instance owns the device at
// a time; a second one is silent.
//
// While nothing plays the device may rest, closed: an open device costs a
// wake-up of the mixing thread every buffer even in silence. The next open
// or play opens it again, which takes well under a millisecond once the
// sound system is started; closing runs on a thread of its own because it
// waits for the last buffers to drain.
class SdlAudio final : public SoundBackend {
public:
    // `driver` names the SDL audio driver to use; null lets SDL choose as
    // usual (SDL_AUDIODRIVER, else the first that works).
    explicit SdlAudio(const char* driver = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool isOpen() const { return m_open; }
    // Mp3Play1..Mp3Play4.
    Channels players();
    Mp3Play& channel(int index) override;
    // In the program the device rests while nothing plays.
    void startOnWindowThread() override { setIdleClose(true); }
    // Null when the device is not open.
    ChunkCache* cache() { return m_cache.get(); }

    // With `on`, the device rests whenever kIdleCloseMs pass without a
    // sound started, counted from now (needs a running event loop): it is
    // opened for a sound about to start. Off by default.
    void setIdleClose(bool on);
    static constexpr int kIdleCloseMs = 5000;
    // Lets the device rest if no channel plays; false when one does.
    bool closeIfIdle();
    // Returns once a rest begun is complete (for benchmarks).
    static void waitUntilClosed();
    // The device is open at this moment (not resting, not missing).
    bool isActive() const;

    // For the channels: opens a resting device; false without a device.
    bool ensureActive();
    // For the channels: a sound has just started.
    void noteSound();

private:
    bool openDevice();

    bool m_owner = false;
    bool m_open = false;
    bool m_sdlStarted = false;
    bool m_mixerStarted = false;
    std::unique_ptr<ChunkCache> m_cache;
    std::array<std::unique_ptr<Mp3Play>, kChannelCount> m_channels;
    std::unique_ptr<QTimer> m_idleTimer;
    int m_frequency = 0;
    quint16 m_format = 0;
    int m_outputChannels = 0;
};

} // namespace kelvane

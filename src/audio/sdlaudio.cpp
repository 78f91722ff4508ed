#include "audio/sdlaudio.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <atomic>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>

namespace kelvane {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// About 12 ms at 44.1 kHz: a key's sound starts within one buffer.
constexpr int kBufferFrames = 512;
// Every channel before the music channel plays short sounds as chunks.
constexpr int kChunkChannels = kMusicChannel;
static_assert(kMusicChannel == kChannelCount - 1);

std::atomic_bool g_deviceTaken{false};

// The state of the device's owner, used on the user-interface thread only:
// whether the mixer is open now, and the thread closing it after a silence.
// Every mixer call there first waits for a close still under way.
bool g_mixerOpen = false;
struct Closer {
    std::thread thread;
    ~Closer() { join(); } // a close under way ends before the process does
    void join()
    {
        if (thread.joinable()) {
            thread.join();
        }
    }
} g_closer;

void settleDevice()
{
    g_closer.join();
}

QByteArray sdlPath(const QString& path)
{
#ifdef Q_OS_WIN
    // SDL takes UTF-8 file names on Windows, not the ANSI code page.
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        value = (value << 8) | static_cast<quint8>(bytes[i]);
    }
    return value;
}

// The stream length in bytes that an MP3 file declares in its Xing/Info
// frame (written by encoders at the front of the file), or 0 if it has none.
qint64 declaredMp3Bytes(QFile& file)
{
    const QByteArray id3 = file.read(10);
    qint64 frameAt = 0;
    if (id3.size() == 10 && id3.startsWith("ID3")) {
        const auto b = [&](int i) {
            return static_cast<qint64>(static_cast<quint8>(id3[i]) & 0x7f);
        };
        const bool footer = (static_cast<quint8>(id3[5]) & 0x10) != 0;
        frameAt = 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9)) + (footer ? 10 : 0);
    }
    if (!file.seek(frameAt)) {
        return 0;
    }
    const QByteArray frame = file.read(64);
    if (frame.size() < 4) {
        return 0;
    }
    const auto u = [&](int i) { return static_cast<quint8>(frame[i]); };
    if (u(0) != 0xff || (u(1) & 0xe0) != 0xe0) {
        return 0;
    }
    const int version = (u(1) >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (u(1) >> 1) & 3;   // 1 Layer III
    if (version == 1 || layer != 1) {
        return 0;
    }
    const bool mono = ((u(3) >> 6) & 3) == 3;
    const bool crc = (u(1) & 1) == 0;
    const int sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const int tagAt = 4 + (crc ? 2 : 0) + sideInfo;
    if (frame.size() < tagAt + 16) {
        return 0;
    }
    const QByteArray tag = frame.mid(tagAt, 4);
    if (tag != "Xing" && tag != "Info") {
        return 0;
    }
    const quint32 flags = bigEndian32(frame, tagAt + 4);
    const int bytesAt = tagAt + 8 + ((flags & 1) != 0 ? 4 : 0);
    if ((flags & 2) == 0) {
        return 0;
    }
    return bigEndian32(frame, bytesAt);
}

// A regular, non-empty file that is not shorter than it says it is. An
// interrupted copy would otherwise play its first part and stop short.
bool isWholeFile(const QString& path, const QFileInfo& info)
{
    if (!info.isFile() || info.size() <= 0) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return info.size() >= declaredMp3Bytes(file);
}

void freeChunk(Mix_Chunk* chunk)
{
    // Never free samples the mixer is still reading.
    settleDevice();
    if (g_mixerOpen) {
        const int channels = Mix_AllocateChannels(-1);
        for (int i = 0; i < channels; ++i) {
            if (Mix_GetChunk(i) == chunk) {
                Mix_HaltChannel(i);
            }
        }
    }
    Mix_FreeChunk(chunk);
}

// Key, error and mnemonic: short files, decoded through the cache, each on
// its own mixer channel so that they never cut each other off.
class ChunkChannel final : public Mp3Play {
public:
    ChunkChannel(SdlAudio& audio, int mixerChannel) : m_audio(audio), m_channel(mixerChannel) {}
    ~ChunkChannel() override
    {
        stop();
        m_loaded.reset();
    }

    void stop() override
    {
        if (m_audio.isActive()) {
            Mix_HaltChannel(m_channel);
        }
    }
    int state() override { return m_audio.isActive() && Mix_Playing(m_channel) != 0 ? 1 : 0; }
    int open(const QString& path) override
    {
        m_loaded.reset();
        if (!m_audio.ensureActive() || m_audio.cache() == nullptr) {
            return 1;
        }
        m_loaded = m_audio.cache()->load(path);
        return m_loaded ? 0 : 1;
    }
    void play() override
    {
        if (m_loaded && m_audio.ensureActive()) {
            Mix_PlayChannel(m_channel, m_loaded.get(), 0);
            m_audio.noteSound();
        }
    }

private:
    SdlAudio& m_audio;
    int m_channel;
    std::shared_ptr<Mix_Chunk> m_loaded;
};

// Background music and recitals: long files, streamed from disk while they
// play instead of being decoded up front.
class MusicChannel final : public Mp3Play {
public:
    explicit MusicChannel(SdlAudio& audio) : m_audio(audio) {}
    ~MusicChannel() override { release(); }

    void stop() override
    {
        if (m_audio.isActive()) {
            Mix_HaltMusic();
        }
    }
    int state() override { return m_audio.isActive() && Mix_PlayingMusic() != 0 ? 1 : 0; }
    int open(const QString& path) override
    {
        release();
        m_path.clear();
        if (!m_audio.isOpen() || !isWholeFile(path, QFileInfo(path)) || !m_audio.ensureActive()) {
            return 1;
        }
        m_music = Mix_LoadMUS(sdlPath(path).constData());
        if (m_music == nullptr) {
            return 1;
        }
        m_path = path;
        return 0;
    }
    void play() override
    {
        if (m_path.isEmpty() || !m_audio.ensureActive()) {
            return;
        }
        if (m_music == nullptr) {
            // Let go of while the device rested: open the file again.
            m_music = Mix_LoadMUS(sdlPath(m_path).constData());
        }
        if (m_music != nullptr) {
            Mix_PlayMusic(m_music, 0);
            m_audio.noteSound();
        }
    }

    // Frees the stream; the device must be open or never have been.
    void release()
    {
        if (m_music != nullptr) {
            Mix_HaltMusic();
            Mix_FreeMusic(m_music);
            m_music = nullptr;
        }
    }

private:
    SdlAudio& m_audio;
    Mix_Music* m_music = nullptr;
    QString m_path;
};

} // namespace

ChunkCache::ChunkCache(std::size_t maxEntries, std::size_t maxBytes)
    : m_maxEntries(maxEntries), m_maxBytes(maxBytes)
{
}

ChunkCache::~ChunkCache()
{
    clear();
}

std::shared_ptr<Mix_Chunk> ChunkCache::load(const QString& path)
{
    const QFileInfo info(path);
    auto it = m_entries.find(path);
    if (it != m_entries.end()) {
        if (info.isFile() && it->second.size == info.size() &&
            it->second.modified == info.lastModified()) {
            m_useOrder.splice(m_useOrder.begin(), m_useOrder, it->second.use);
            return it->second.chunk;
        }
        erase(it);
    }
    if (!isWholeFile(path, info)) {
        return {};
    }
    Mix_Chunk* raw = Mix_LoadWAV(sdlPath(path).constData());
    if (raw == nullptr) {
        return {};
    }
    if (raw->alen == 0) {
        Mix_FreeChunk(raw);
        return {};
    }
    ++m_decodes;
    std::shared_ptr<Mix_Chunk> chunk(raw, freeChunk);
    m_useOrder.push_front(path);
    m_entries.emplace(
        path, Entry{chunk, info.size(), info.lastModified(), raw->alen, m_useOrder.begin()});
    m_bytes += raw->alen;
    trim();
    return chunk;
}

void ChunkCache::clear()
{
    m_entries.clear();
    m_useOrder.clear();
    m_bytes = 0;
}

void ChunkCache::erase(std::unordered_map<QString, Entry>::iterator it)
{
    m_bytes -= it->second.bytes;
    m_useOrder.erase(it->second.use);
    m_entries.erase(it);
}

void ChunkCache::trim()
{
    // The newest entry always stays: it is the one being opened.
    while ((m_entries.size() > m_maxEntries || m_bytes > m_maxBytes) && m_entries.size() > 1) {
        erase(m_entries.find(m_useOrder.back()));
    }
}

SdlAudio::SdlAudio(const char* driver)
{
    const bool owner = !g_deviceTaken.exchange(true);
    if (owner) {
        m_owner = true;
        settleDevice();
        if (driver != nullptr) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        }
        // Qt owns the process: Ctrl+C and termination requests must still end
        // it, not become SDL events that nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_sdlStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (driver != nullptr) {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
    }
    if (m_sdlStarted) {
        // Without MP3 support every open fails, which only means silence.
        Mix_Init(MIX_INIT_MP3);
        m_mixerStarted = true;
        m_open = openDevice();
        g_mixerOpen = m_open;
    }
    if (m_open) {
        m_cache = std::make_unique<ChunkCache>();
        Mix_QuerySpec(&m_frequency, &m_format, &m_outputChannels);
    }
    for (int i = 0; i < kChunkChannels; ++i) {
        m_channels[static_cast<std::size_t>(i)] = std::make_unique<ChunkChannel>(*this, i);
    }
    m_channels[kMusicChannel] = std::make_unique<MusicChannel>(*this);
}

SdlAudio::~SdlAudio()
{
    m_idleTimer.reset();
    if (m_owner) {
        settleDevice();
    }
    if (isActive()) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& channel : m_channels) {
        channel.reset();
    }
    m_cache.reset();
    if (isActive()) {
        Mix_CloseAudio();
        g_mixerOpen = false;
    }
    if (m_mixerStarted) {
        Mix_Quit();
    }
    if (m_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (m_owner) {
        g_deviceTaken = false;
    }
}

bool SdlAudio::openDevice()
{
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        return false;
    }
    if (Mix_AllocateChannels(kChunkChannels) < kChunkChannels) {
        Mix_CloseAudio();
        return false;
    }
    return true;
}

bool SdlAudio::isActive() const
{
    return m_open && g_mixerOpen;
}

bool SdlAudio::ensureActive()
{
    if (!m_open) {
        return false;
    }
    if (!g_mixerOpen) {
        settleDevice();
        g_mixerOpen = openDevice();
        if (!g_mixerOpen) {
            return false;
        }
        int frequency = 0;
        quint16 format = 0;
        int outputChannels = 0;
        Mix_QuerySpec(&frequency, &format, &outputChannels);
        if (frequency != m_frequency || format != m_format || outputChannels != m_outputChannels) {
            // Decoded sounds are in the old device's format.
            m_cache->clear();
            m_frequency = frequency;
            m_format = format;
            m_outputChannels = outputChannels;
        }
        if (m_idleTimer != nullptr) {
            m_idleTimer->start();
        }
    }
    return true;
}

void SdlAudio::noteSound()
{
    if (m_idleTimer != nullptr) {
        m_idleTimer->start();
    }
}

void SdlAudio::setIdleClose(bool on)
{
    if (!on) {
        m_idleTimer.reset();
        return;
    }
    if (!m_open || m_idleTimer != nullptr) {
        return;
    }
    m_idleTimer = std::make_unique<QTimer>();
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(kIdleCloseMs);
    QObject::connect(m_idleTimer.get(), &QTimer::timeout, [this] {
        if (!closeIfIdle()) {
            m_idleTimer->start(); // still playing: look again later
        }
    });
    m_idleTimer->start();
}

void SdlAudio::waitUntilClosed()
{
    settleDevice();
}

bool SdlAudio::closeIfIdle()
{
    if (!isActive()) {
        return true;
    }
    if (Mix_Playing(-1) != 0 || Mix_PlayingMusic() != 0) {
        return false;
    }
    static_cast<MusicChannel*>(m_channels[kMusicChannel].get())->release();
    g_mixerOpen = false;
    g_closer.thread = std::thread([] { Mix_CloseAudio(); });
    return true;
}

Channels SdlAudio::players()
{
    return {m_channels[0].get(), m_channels[1].get(), m_channels[2].get(), m_channels[3].get()};
}

Mp3Play& SdlAudio::channel(int index)
{
    static SilentMp3Play none;
    if (index < 0 || index >= static_cast<int>(m_channels.size())) {
        return none;
    }
    return *m_channels[static_cast<std::size_t>(index)];
}

} // namespace kelvane

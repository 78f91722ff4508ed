#pragma once

#include <QString>
#include <array>
#include <functional>

namespace kelvane {

// One sound channel with the four operations the program relies on.
class Mp3Play {
public:
    virtual ~Mp3Play() = default;
    // Ends playback on the channel; state() reads 0 afterwards.
    virtual void stop() = 0;
    // 0 once the channel is idle.
    virtual int state() = 0;
    // Loads the file at the full path (MP3 content, no extension needed);
    // 0 means it is loaded and ready to play.
    virtual int open(const QString& path) = 0;
    // Starts the loaded file and returns at once.
    virtual void play() = 0;
};

// The program's four channels Mp3Play1..Mp3Play4, by their index.
inline constexpr int kKeyChannel = 0;      // key sounds and spoken targets
inline constexpr int kErrorChannel = 1;    // the error sound
inline constexpr int kMnemonicChannel = 2; // a clicked key's mnemonic
inline constexpr int kMusicChannel = 3;    // background music or the recital
inline constexpr int kChannelCount = 4;
// The channels as the main window hands them to the sounds.
using Channels = std::array<Mp3Play*, kChannelCount>;

// A channel that never sounds; used when no audio device can be opened.
class SilentMp3Play final : public Mp3Play {
public:
    void stop() override {}
    int state() override { return 0; }
    int open(const QString&) override { return 1; }
    void play() override {}
};

// Forwards to a channel attached later. Until then it holds the last file
// asked to play, tells whoever attaches that a sound is wanted, and starts
// the file on attaching: the sound module is opened on first need, and
// remembered background music asked for before that still plays. Without a
// module it stays silent.
class LateMp3Play final : public Mp3Play {
public:
    // Called by every play() that finds no channel attached yet.
    void setWanted(std::function<void()> wanted) { m_wanted = std::move(wanted); }
    void attach(Mp3Play* channel)
    {
        m_channel = channel;
        if (m_channel != nullptr && m_playPending && m_channel->open(m_pending) == 0) {
            m_channel->play();
        }
        m_pending.clear();
        m_playPending = false;
    }
    void stop() override
    {
        m_playPending = false;
        if (m_channel != nullptr) {
            m_channel->stop();
        }
    }
    int state() override { return m_channel != nullptr ? m_channel->state() : 0; }
    int open(const QString& path) override
    {
        if (m_channel != nullptr) {
            return m_channel->open(path);
        }
        m_pending = path;
        m_playPending = false;
        return 0;
    }
    void play() override
    {
        if (m_channel != nullptr) {
            m_channel->play();
        } else if (!m_pending.isEmpty()) {
            m_playPending = true;
            if (m_wanted) {
                m_wanted();
            }
        }
    }

private:
    std::function<void()> m_wanted;
    Mp3Play* m_channel = nullptr;
    QString m_pending;
    bool m_playPending = false;
};

} // namespace kelvane

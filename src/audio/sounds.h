#pragma once
// The keystroke-sound and error-sound choices, background music, the Wubi
// recital and the edition choice, and what a practice run sounds like. All
// sounds start through restartAndPlay.

#include "engine/runsounds.h"
#include "platform/clock.h"
#include "platform/mp3play.h"
#include "window/controls.h"

#include <array>
#include <functional>

namespace kelvane {

// The menu items the sounds answer to.
struct SoundControls {
    std::array<QAction*, kKeySoundItems> shengyin1{}; // "sound": the keystroke sound
    QAction* cuowushengyin = nullptr;                 // "error sound"
    QAction* beijingyinyue = nullptr;                 // "background music"
    QAction* bofangwubi = nullptr;                    // "play Wubi": the recital on/off
    std::array<QAction*, kEditionItems> banci1{};     // "edition": 86 or 98
};

class Sounds final : public RunSounds {
public:
    struct Context {
        SoundControls controls;
        Channels players; // Mp3Play1..Mp3Play4
        const Clock& clock;
        QString programFolder;
        std::function<void()> save;
        // Whether a practice run is counting: no recital starts then.
        std::function<bool()> isRunCounting;
    };

    explicit Sounds(Context context);

    void shengyin1_Click(int index); // "sound": the keystroke-sound choice
    void cuowushengyin_Click();      // "error sound" on/off
    void beijingyinyue_Click();      // "background music" on/off
    void bofangwubi_Click();         // "play Wubi": the recital on/off
    void banci1_Click(int index);    // "edition": 86 or 98

    // Starts the background music on the music channel.
    void startBackgroundMusic();
    // The next keystroke-sound choice plays no preview.
    void suppressNextPreview() { m_previewSuppressed = true; }
    bool isRecitalOn() const;

    // The run's moments: Start ends a recital; a new target is announced by
    // its spoken name, a hit plays the keystroke effect and a miss the error
    // sound, each when its menu choice asks for it.
    void runStarting() override;
    void newTarget(TargetCode targetCode) override;
    void hit() override;
    void miss() override;

    // The files a hit and a miss play, as the keystroke-sound choice set them.
    const QString& keystrokeSoundFile() const { return m_keystrokeSoundFile; }
    const QString& errorSoundFile() const { return m_errorSoundFile; }

private:
    // `relative` below the program folder's 声音 folder.
    QString soundPath(const QString& relative) const;
    void stopChannel(int channel);
    void save();

    Context m_context;
    bool m_previewSuppressed = false; // the next choice plays no preview
    QString m_keystrokeSoundFile;
    QString m_errorSoundFile;
};

} // namespace kelvane

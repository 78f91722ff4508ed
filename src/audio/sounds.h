#pragma once
// The keystroke-sound and error-sound choices, background music, the Wubi
// recital and the edition choice. All sounds start through restartAndPlay.

#include "engine/practiceengine.h"
#include "platform/clock.h"
#include "platform/mp3play.h"
#include "window/controls.h"

#include <array>
#include <functional>

namespace kelvane {

class Sounds {
public:
    struct Context {
        Controls& controls;
        PracticeEngine& engine;
        std::array<Mp3Play*, 4> players; // Mp3Play1..Mp3Play4
        const Clock& clock;
        QString programFolder;
        std::function<void()> save;
    };

    explicit Sounds(Context context);

    void shengyin1_Click(int index);
    void cuowushengyin_Click();
    void beijingyinyue_Click();
    void bofangwubi_Click();
    void banci1_Click(int index);

    // Starts the background music on the music channel.
    void startBackgroundMusic();
    // The next keystroke-sound choice plays no preview.
    void suppressNextPreview() { m_previewFlag = QStringLiteral("no"); }
    bool isRecitalOn() const;

private:
    // `relative` below the program folder's 声音 folder.
    QString soundPath(const QString& relative) const;
    void stopChannel(int channel);
    void save();

    Context m_context;
    QString m_previewFlag; // "no" suppresses the next preview
};

} // namespace kelvane

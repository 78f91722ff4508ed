/*
 * Plays the key, error and music sounds and keeps the sound menu items in step with them. Most
 * handlers update their items, then call the optional save callback. Players come from the context
 * by channel index, and any may be null, so each use checks first. The key sound's path is worked
 * out when its item is picked, not at each keystroke.
 */
#include "audio/sounds.h"

#include "audio/restartandplay.h"
#include "engine/stylesets.h"
#include "platform/qtservices.h"

namespace kelvane {
namespace {

// The recital item's caption is its state: the play caption means idle, and the stop caption means
// a recital holds the music channel.
const QString kPlayRecital = QStringLiteral("播放五笔口诀(&W)");
const QString kStopRecital = QStringLiteral("停止五笔口诀(&W)");

} // namespace

Sounds::Sounds(Context context)
    : m_context(std::move(context)), m_keystrokeSoundFile(soundPath(QStringLiteral("音效/1"))),
      m_errorSoundFile(soundPath(QStringLiteral("音效/击键错误")))
{
}

QString Sounds::soundPath(const QString& relative) const
{
    return inFolder(m_context.programFolder, QStringLiteral("声音/") + relative);
}

void Sounds::stopChannel(int channel)
{
    // A null player means the channel is absent, and stopping it does nothing.
    if (Mp3Play* player = m_context.players[static_cast<std::size_t>(channel)]) {
        player->stop();
    }
}

void Sounds::save()
{
    if (m_context.save) {
        m_context.save();
    }
}

void Sounds::shengyin1_Click(int index)
{
    const SoundControls& c = m_context.controls;
    checkOnly(c.shengyin1, index);
    if (index == kKeySoundNone) {
        stopChannel(kKeyChannel);
    } else if (index > 0 && index < static_cast<int>(c.shengyin1.size()) &&
               c.shengyin1[index] != nullptr) {
        // The effect file is named by the caption's first three characters:
        // "音效3(&S)" -> 音效3, and "语音报键(&Y)" -> 语音报 for the preview.
        m_keystrokeSoundFile =
            soundPath(QStringLiteral("音效/") + c.shengyin1[index]->text().left(3));
        // The error file is reset to its fixed name on every pick of a key sound.
        m_errorSoundFile = soundPath(QStringLiteral("音效/击键错误"));
        stopChannel(kKeyChannel);
        // A suppressed preview is skipped for this one click only: the flag is cleared below,
        // whatever index came in.
        if (!m_previewSuppressed && m_context.players[kKeyChannel] != nullptr) {
            waitOpenAndPlay(*m_context.players[kKeyChannel], m_keystrokeSoundFile, m_context.clock);
        }
    }
    m_previewSuppressed = false;
    save();
}

void Sounds::cuowushengyin_Click()
{
    QAction* item = m_context.controls.cuowushengyin;
    item->setChecked(!item->isChecked());
    save();
}

void Sounds::startBackgroundMusic()
{
    if (Mp3Play* music = m_context.players[kMusicChannel]) {
        restartAndPlay(*music, soundPath(QStringLiteral("五笔口诀/五笔口诀音乐")), m_context.clock);
    }
}

void Sounds::beijingyinyue_Click()
{
    QAction* item = m_context.controls.beijingyinyue;
    item->setChecked(!item->isChecked());
    if (item->isChecked()) {
        startBackgroundMusic();
    } else {
        stopChannel(kMusicChannel);
    }
    save();
}

void Sounds::bofangwubi_Click()
{
    // While a run is counting, the recital can't be toggled; the test is skipped when no callback
    // is given.
    if (m_context.isRunCounting && m_context.isRunCounting()) {
        return;
    }
    const SoundControls& c = m_context.controls;
    if (c.bofangwubi->text() == kPlayRecital) {
        c.bofangwubi->setText(kStopRecital);
        const WubiEdition& edition = tickedEdition(c.banci1);
        const QString recital =
            QString::fromUtf8(edition.recordings.data(),
                              static_cast<qsizetype>(edition.recordings.size())) +
            QString::fromUtf8(edition.recital.data(),
                              static_cast<qsizetype>(edition.recital.size()));
        // The stop at the start of the sequence ends any background music.
        if (m_context.players[kMusicChannel] != nullptr) {
            restartAndPlay(*m_context.players[kMusicChannel], soundPath(recital), m_context.clock);
        }
        // Music and recital share the channel: the music item shows it busy,
        // whether or not the recording could be opened.
        c.beijingyinyue->setChecked(true);
        c.beijingyinyue->setEnabled(false);
    } else {
        // Ending the recital stops the channel and hands the music item back unchecked, so music
        // doesn't resume by itself.
        c.bofangwubi->setText(kPlayRecital);
        stopChannel(kMusicChannel);
        c.beijingyinyue->setChecked(false);
        c.beijingyinyue->setEnabled(true);
    }
    // The recital state is not remembered: no save here.
}

void Sounds::banci1_Click(int index)
{
    checkOnly(m_context.controls.banci1, index);
    save();
}

bool Sounds::isRecitalOn() const
{
    return m_context.controls.bofangwubi->text() == kStopRecital;
}

void Sounds::runStarting()
{
    // Reuses the click handler, so the caption and the music item are restored the same way as by
    // a click.
    if (isRecitalOn()) {
        bofangwubi_Click();
    }
}

void Sounds::newTarget(TargetCode targetCode)
{
    Mp3Play* key = m_context.players[kKeyChannel];
    // In spoken mode each new target is announced by its own file under 字符声音, named by spokenName.
    if (key != nullptr && checkedIndex(m_context.controls.shengyin1) == kKeySoundSpoken) {
        const QString name = QString::fromStdString(spokenName(targetCode));
        restartAndPlay(*key, soundPath(QStringLiteral("字符声音/") + name), m_context.clock);
    }
}

void Sounds::hit()
{
    Mp3Play* key = m_context.players[kKeyChannel];
    const int keySound = checkedIndex(m_context.controls.shengyin1);
    // Keystrokes play the chosen effect only; spoken mode stays silent here because newTarget
    // already speaks.
    if (key != nullptr && keySound != kKeySoundNone && keySound != kKeySoundSpoken) {
        restartAndPlay(*key, m_keystrokeSoundFile, m_context.clock);
    }
}

void Sounds::miss()
{
    Mp3Play* error = m_context.players[kErrorChannel];
    // Misses sound on their own channel, only while the error-sound item is checked, so an error
    // never cuts off the key sound.
    if (error != nullptr && m_context.controls.cuowushengyin->isChecked()) {
        restartAndPlay(*error, m_errorSoundFile, m_context.clock);
    }
}

} // namespace kelvane

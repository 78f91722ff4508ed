#include "audio/mnemonicdisplay.h"

#include "audio/restartandplay.h"
#include "chinese/editions.h"
#include "chinese/mnemonics.h"
#include "platform/qtservices.h"

#include <QFontMetrics>

namespace kelvane {
namespace {

constexpr int kFirstLetterKey = 65; // A
constexpr int kLastLetterKey = 89;  // Y: Z carries no mnemonic
constexpr int kTipHeightTwips = 240;

bool isMnemonicKey(int index)
{
    return index >= kFirstLetterKey && index <= kLastLetterKey;
}

} // namespace

MnemonicDisplay::MnemonicDisplay(MnemonicControls controls, const KeyboardPanel& keyboard,
                                 Mp3Play& channel, const Clock& clock, QString programFolder)
    : m_c(controls), m_keyboard(keyboard), m_channel(channel), m_clock(clock),
      m_programFolder(std::move(programFolder))
{
    // At 10.5 points the bold Song glyphs of our faces are taller than the
    // tip: every entry is drawn at the one size that fits them all.
    QString entries;
    for (const WubiEdition& edition : kEditions) {
        for (int letter = 'A'; letter <= 'Y'; ++letter) {
            const std::string_view entry = mnemonicEntry(edition.edition, letter);
            entries += QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
        }
    }
    m_c.Label8->placeCaptionByInk(entries);
}

QString MnemonicDisplay::entryOf(int shu, QString* folder) const
{
    const WubiEdition& edition = tickedEdition(m_c.banci1);
    const Label* key = m_keyboard.Label4(shu);
    if (key == nullptr) {
        return {};
    }
    // Letter keys are captioned " G": the letter picks the table slot.
    const QString letter = key->text().trimmed();
    if (letter.isEmpty()) {
        return {};
    }
    if (folder != nullptr) {
        *folder = QStringLiteral("声音/") +
                  QString::fromUtf8(edition.recordings.data(),
                                    static_cast<qsizetype>(edition.recordings.size()));
    }
    const std::string_view entry = mnemonicEntry(edition.edition, letter.at(0).unicode());
    return QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
}

void MnemonicDisplay::wubikoujue(MnemonicUse xiangmu, int shu)
{
    if (xiangmu == MnemonicUse::Recite) {
        QString folder;
        const QString entry = entryOf(shu, &folder);
        if (!entry.isEmpty()) {
            restartAndPlay(m_channel, inFolder(m_programFolder, folder + entry.left(3)), m_clock);
        }
    } else if (xiangmu == MnemonicUse::ShowTip) {
        const QString entry = entryOf(shu, nullptr);
        Label* tip = m_c.Label8;
        if (tip->text() != entry) {
            tip->setText(entry);
            // The tip sizes itself to its caption on one line, 240 twips tall.
            const int frame = 2 * tip->frameWidth();
            tip->resize(QFontMetrics(tip->captionFont()).horizontalAdvance(entry) + frame + 2,
                        twipsToPixels(kTipHeightTwips));
        }
    }
}

void MnemonicDisplay::Label4_Click(int index)
{
    if (isMnemonicKey(index) && m_c.bofangwubi->text() == QStringLiteral("播放五笔口诀(&W)")) {
        wubikoujue(MnemonicUse::Recite, index);
    }
}

void MnemonicDisplay::Label4_MouseMove(int index)
{
    Label* tip = m_c.Label8;
    if (!isMnemonicKey(index)) {
        tip->hide();
        return;
    }
    const Label* key = m_keyboard.Label4(index);
    if (key == nullptr) {
        return;
    }
    // Just above the key, its bottom on the key's top edge. Moved only when
    // the place changes: this runs for every pointer movement.
    QPoint keyPos = key->pos();
    if (key->parentWidget() != tip->parentWidget() && tip->parentWidget() != nullptr) {
        keyPos = tip->parentWidget()->mapFromGlobal(key->mapToGlobal(QPoint(0, 0)));
    }
    const QPoint place(keyPos.x(), keyPos.y() - twipsToPixels(kTipHeightTwips));
    if (tip->pos() != place) {
        tip->move(place);
    }
    if (tip->isHidden()) {
        tip->show();
        tip->raise(); // above the key caps
    }
    wubikoujue(MnemonicUse::ShowTip, index);
}

void MnemonicDisplay::hideTip()
{
    m_c.Label8->hide();
}

void MnemonicDisplay::showRhyme(int keyIndex)
{
    if (keyIndex < 0) {
        hideTip();
    } else {
        Label4_MouseMove(keyIndex);
    }
}

} // namespace kelvane

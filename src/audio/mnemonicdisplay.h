#pragma once
// The Wubi mnemonic of the letter key under the pointer, shown just above the
// key, and its recitation on a click.

#include "keyboard/keyboardpanel.h"
#include "platform/clock.h"
#include "platform/mp3play.h"
#include "window/controls.h"

namespace kelvane {

// What wubikoujue does with a key's mnemonic; its caller decides ("xiangmu",
// the item that asks).
enum class MnemonicUse {
    Recite,  // a click on the key (Label4_Click): its recording plays
    ShowTip, // the pointer over the key (Label4_MouseMove): the tip shows it
};

// The tip it shows and the menu items it follows.
struct MnemonicControls {
    Label* Label8 = nullptr;                      // the mnemonic tip over a letter key
    QAction* bofangwubi = nullptr;                // "play Wubi": no tip while it recites
    std::array<QAction*, kEditionItems> banci1{}; // "edition": 86 or 98
};

class MnemonicDisplay {
public:
    MnemonicDisplay(MnemonicControls controls, const KeyboardPanel& keyboard, Mp3Play& channel,
                    const Clock& clock, QString programFolder);

    // "Wubi mnemonic": recites or shows the mnemonic of key index `shu`
    // ("number").
    void wubikoujue(MnemonicUse xiangmu, int shu);
    void Label4_Click(int index);
    void Label4_MouseMove(int index);
    // Pointer over the panel outside the key caps.
    void hideTip();
    // The tip over key index `keyIndex` shows its rhyme, as the pointer over
    // it would (a missed radical); -1 hides it.
    void showRhyme(int keyIndex);

private:
    // The key's entry in the ticked edition, "" when there is none; `folder`
    // receives the edition's recording folder below the program folder.
    QString entryOf(int shu, QString* folder) const;

    MnemonicControls m_c;
    const KeyboardPanel& m_keyboard;
    Mp3Play& m_channel;
    const Clock& m_clock;
    QString m_programFolder;
};

} // namespace kelvane

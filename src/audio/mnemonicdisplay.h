#pragma once
// The Wubi mnemonic of the letter key under the pointer, shown just above the
// key, and its recitation on a click.

#include "keyboard/keyboardpanel.h"
#include "platform/clock.h"
#include "platform/mp3play.h"
#include "window/controls.h"

namespace kelvane {

class MnemonicDisplay {
public:
    MnemonicDisplay(Controls& controls, const KeyboardPanel& keyboard, Mp3Play& channel,
                    const Clock& clock, QString programFolder);

    // "Wubi mnemonic": recites (a click) or shows (the pointer over the
    // key) the mnemonic of key index `shu` ("number").
    void wubikoujue(const QString& xiangmu, int shu);
    void Label4_Click(int index);
    void Label4_MouseMove(int index);
    // Pointer over the panel outside the key caps.
    void hideTip();

private:
    // The key's entry in the ticked edition, "" when there is none; `folder`
    // receives the edition's recording folder below the program folder.
    QString entryOf(int shu, QString* folder) const;

    Controls& m_c;
    const KeyboardPanel& m_keyboard;
    Mp3Play& m_channel;
    const Clock& m_clock;
    QString m_programFolder;
};

} // namespace kelvane

#pragma once
// The settings file: every remembered menu choice is written at once, read
// back once per start on the first tick of Timer5, and can be reset.

#include "audio/sounds.h"
#include "keyboard/keyboardpanel.h"
#include "platform/locations.h"
#include "settings/levelmenus.h"
#include "window/controls.h"

namespace kelvane {

class SettingsMemory {
public:
    struct Context {
        Controls& controls;
        KeyboardPanel& keyboard;
        Sounds& sounds;
        LevelMenus& levels;
        std::array<Mp3Play*, 4> players;
        Locations locations;
    };

    explicit SettingsMemory(Context context);

    void jiyicaidan();
    void shujukucaidan();
    void huifu_Click();
    // The start-up step on the first tick of Timer5: restore the remembered
    // choices and start remembered background music.
    void restoreAtStart();

private:
    Context m_context;
    // Set while choices are re-applied: the handlers' own saves are skipped.
    bool m_holdSaves = false;
    bool m_restored = false;
};

} // namespace kelvane

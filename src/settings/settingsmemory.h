#pragma once
// The settings file: every remembered menu choice is written at once, read
// back once per start on the first tick of Timer5, and can be reset.

#include "audio/sounds.h"
#include "engine/runchoices.h"
#include "keyboard/keyboardpanel.h"
#include "platform/files.h"
#include "platform/locations.h"
#include "settings/levelmenus.h"
#include "settings/settingsfile.h"
#include "window/controls.h"

#include <optional>

namespace kelvane {

// The menu items whose choices the file remembers, apart from the display
// style, level and total, which are read through the run's choices.
struct SettingsControls {
    std::array<QAction*, kKeySoundItems> shengyin1{}; // "sound": the keystroke sound
    std::array<QAction*, kLevelItems> jibie{};        // "level"
    std::array<QAction*, kTotalItems> zongshu{};      // "total"
    QAction* zhifa = nullptr;                         // "fingering": the finger hints
    QAction* cuowushengyin = nullptr;                 // "error sound"
    QAction* beijingyinyue = nullptr;                 // "background music"
    QAction* bofangwubi = nullptr;                    // "play Wubi": the recital on/off
    std::array<QAction*, kEditionItems> banci1{};     // "edition": 86 or 98
    QAction* bianmatishi = nullptr;                   // "code hint": 编码提示
};

class SettingsMemory {
public:
    struct Context {
        SettingsControls controls;
        const RunChoices& choices;
        KeyboardPanel& keyboard;
        Sounds& sounds;
        LevelMenus& levels;
        Channels players;
        Locations locations;
    };

    explicit SettingsMemory(Context context);

    void jiyicaidan();    // "remember menus": writes every choice to the file
    void shujukucaidan(); // "database menus": reads the file and applies it
    void huifu_Click();   // "restore": the menus' defaults, then saved
    // The start-up step on the first tick of Timer5: restore the remembered
    // choices and start remembered background music.
    void restoreAtStart();
    // Whether the settings file holds the background music on: read ahead
    // of the restore, so that the sound module can be on its way by then.
    bool isMusicRemembered() const;

private:
    // The remembered choices, or nullopt where there is no file to read.
    std::optional<SettingsValues> readRemembered(ReadTrace trace = ReadTrace::Noted) const;
    // Sets every remembered choice through its menu handler, without saving:
    // the one path of both the start-up restore and the restore of defaults.
    void apply(const SettingsValues& values, const MoreSettingsValues& more);
    // Every remembered choice as the menus show it.
    SettingsValues shown() const;
    MoreSettingsValues shownMore() const;
    // The file of the later choices, written only once one differs from
    // what it holds (its defaults while there is none): most learners never
    // have one.
    void saveMore();
    // Puts the choices made before the start-up restore over `values`;
    // whether there were any.
    bool putEarlyChoicesOver(SettingsValues& values) const;

    Context m_context;
    // Set while choices are re-applied: the handlers' own saves are skipped.
    bool m_holdSaves = false;
    bool m_restored = false;
    // Before the start-up restore has read the file, a save would write the
    // menus' defaults over every remembered choice: the lines chosen until
    // then are noted instead, and put over the restored ones.
    std::array<bool, kSettingsLines.size()> m_chosenEarly{};
    SettingsValues m_early;        // the menus as last seen before the restore
    MoreSettingsValues m_moreKept; // what the file of the later choices holds
    bool m_moreChosenEarly = false;
    MoreSettingsValues m_moreEarly;
};

} // namespace kelvane

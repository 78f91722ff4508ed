#pragma once
// 按薄弱键出题: when ticked, each run draws its targets weighted by how weak
// each key was over the latest runs (history/figures.h). The tick is kept in
// a one-line file of its own beside the settings file ("1" ticked, "0" not),
// never in the eight-line settings file; 恢复菜单默认设置 turns it off.

#include "engine/practiceengine.h"
#include "history/runhistory.h"
#include "platform/locations.h"

#include <QAction>
#include <QString>
#include <memory>

namespace kelvane {

class WeakKeyPractice {
public:
    struct Context {
        QAction* item; // the checkable menu item
        PracticeEngine& engine;
        RunHistory* history; // null: the item stays, the draw stays uniform
        Locations locations; // where the switch file is read and written
    };

    // The file's name below the user's folder.
    static const QString kSwitchFile;

    explicit WeakKeyPractice(Context context);

    // Start-up: the tick as the file remembers it (off when there is none).
    void load();
    // The item was chosen: the tick flips and is written.
    void itemChosen();
    // 恢复菜单默认设置.
    void restoreDefault();
    // Start was chosen (the countdown begins): the run draws alike until the
    // figures arrive from the history, then by them.
    void runStarting();

    bool isOn() const { return m_context.item->isChecked(); }

private:
    void save();

    Context m_context;
    // Figures asked for by an earlier Start, or before a change of the
    // tick, are dropped when they arrive.
    std::shared_ptr<int> m_request = std::make_shared<int>(0);
};

} // namespace kelvane

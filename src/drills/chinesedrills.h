#pragma once
// The drills beyond the key practice (五笔字根, 单字, 简码 and 词组练习, 中文文章练习),
// with the data they read and the text drill's practice area. Their code
// lives in the module kelvane-drills, opened the first time one of their
// styles is shown: a window that starts in a key style runs, maps and pages
// in none of it. The window sees them only through this interface.

#include "chinese/chinesedata.h"
#include "engine/drill.h"
#include "engine/runchoices.h"
#include "platform/keypresses.h"
#include "platform/locations.h"
#include "platform/services.h"
#include "window/controls.h"
#include "window/textpractice.h"

#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <memory>

namespace kelvane {

// What the drills are handed by the window that opens them.
struct ChineseDrillsContext {
    QWidget& window; // the dialogs' parent; the raw key count watches it
    const Controls& controls;
    const RunChoices& choices;
    Dialogs& dialogs;
    Locations locations;
    // 五笔字根练习 shows the rhyme of the key with this key index in the
    // mnemonic tip over it; -1 hides the tip.
    std::function<void(int keyIndex)> rhymeTip;
    // The engine's side: the drill of a kind as the engine keeps it (the
    // text drill, whose run the texts go to), the typing line (what the
    // input method committed, with its preedit; Backspace), and the Wubi
    // table once read, which the engine hands the code drills.
    std::function<Drill&(DrillKind kind)> drillOf;
    std::function<void(const QString& commit, const QString& preedit)> textInput;
    std::function<void()> textBackspace;
    std::function<void(const WubiTableResult& result)> wubiTableRead;
    // Makes the reader of the Wubi table; null: the installed table, ordered
    // by the program folder's ranking of ordinary text.
    std::function<std::unique_ptr<WubiTableOnDemand>()> wubiTable = {};
    // Reads the poems of the text drill; null: the installed ones, off the
    // window's thread.
    std::function<PoemsResult()> readPoems = {};
    // Counts the keys pressed during a text run; null: the X server's raw
    // key events.
    KeyPresses* keyPresses = nullptr;
};

class ChineseDrills {
public:
    virtual ~ChineseDrills() = default;

    // The drill of `kind`, any but the key practice.
    virtual std::unique_ptr<Drill> makeDrill(DrillKind kind, const DrillContext& context) = 0;
    // 中文文章练习's practice area, made the first time it is asked for.
    virtual TextPractice& textPractice() = 0;
    // 编码提示 was ticked or unticked, or the edition changed.
    virtual void hintsChanged() = 0;
    // A key the window did not take: Ctrl+V outside a run pastes into the
    // text drill. False when it is not that key.
    virtual bool pasteKey(const QKeyEvent& event) = 0;
};

// The module's entry point, and its name.
using OpenChineseDrills = ChineseDrills* (*)(const ChineseDrillsContext& context);
inline constexpr char kOpenDrillsSymbol[] = "kelvane_open_drills";

// The drills, as the module's entry point makes them (tests and benchmarks
// link them directly).
ChineseDrills* openChineseDrills(const ChineseDrillsContext& context);

} // namespace kelvane

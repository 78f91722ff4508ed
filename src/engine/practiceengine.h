#pragma once
// The practice run: Start with its countdown, Stop, target generation, key
// judging, the run clock with the falling character, the statistics refresh
// and the end-of-run test. The choices are read each time they are needed.

#include "chinese/chinesedata.h"
#include "chinese/codematcher.h"
#include "chinese/radicals.h"
#include "engine/radicaldraw.h"
#include "engine/runchoices.h"
#include "engine/runobserver.h"
#include "engine/runsounds.h"
#include "engine/textrun.h"
#include "platform/clock.h"
#include "platform/codes.h"
#include "platform/keypresses.h"
#include "platform/random.h"
#include "platform/ticker.h"
#include "window/controls.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvane {

struct PracticeState {
    TargetCode targetCode{};
    double fallX = 0; // twips
    int fallStep = 0;
    int count = 0;
    int hits = 0;
    double runStart = 0; // clock seconds
    // The radical drill: the radical shown (an index into radicals() of its
    // edition; -1 outside the drill), and whether it was missed, so that its
    // key blinks and its rhyme shows.
    int radical = -1;
    Edition radicalEdition = Edition::E86;
    bool radicalMissed = false;
    // The character drill: the character shown (an index into its level's
    // characters; -1 outside the drill).
    int character = -1;
};

// What the run shows: the falling target, the countdown and the statistics.
struct EngineControls {
    Label* xialuozifu = nullptr;      // "falling character": the falling target
    std::array<Label*, 5> daojishi{}; // "countdown": 1..4 its captions and digits
    std::array<Label*, 8> Label3{};   // the statistics values, kLevelValue .. kSpeedValue
    Label* tenths = nullptr;          // Label2(kTenthsLabel): tenths of a second
    Label* zigen = nullptr;           // "radical": the Wubi drills' radical or character
    Label* bianma = nullptr;          // "code": the letters of the character's code typed
    Label* shuoming = nullptr;        // "note": the code and rhymes after a miss, or why not
    // "text": makes the text drill's passage and typing line, the first time
    // its style is chosen (empty: no text drill in this window).
    std::function<TextPractice*()> wenzhang = {};
};

struct EngineContext {
    EngineControls controls;
    const RunChoices& choices;
    const Clock& clock;
    Random& random;
    RunSounds& sounds;
    bool liveTimers = true;
    // Opens the File menu at the pointer (Alt+A).
    std::function<void()> popupFileMenu = {};
    // Told of the run's moments (the run history); may be null.
    RunObserver* observer = nullptr;
    // Shows the rhyme of the key with this key index in the mnemonic tip
    // over it; -1 hides the tip. For a missed radical.
    std::function<void(int keyIndex)> rhymeTip = {};
    // The character drill was chosen: its table is asked for (read once, off
    // the window's thread); the answer comes to setWubiTable. May be null.
    std::function<void()> wubiTableWanted = {};
    // The edition 86 rhyme of a letter key ('A'..'Y'), for a missed code.
    std::function<std::string(char key)> rhymeOf = {};
    // The installed poems of the text drill, read when it is first chosen;
    // may be null.
    PoemsOnDemand* poems = nullptr;
    // The keys pressed while a text run is on, for 击键 and 码长; null:
    // they cannot be counted.
    KeyPresses* keyPresses = nullptr;
};

// The statistics captions as a refresh writes them; accuracy and speed are
// left as they are when there is nothing to show yet.
struct StatisticsCaptions {
    QString count;
    QString hits;
    std::optional<QString> accuracy;
    std::optional<QString> speed;
};

class PracticeEngine {
public:
    explicit PracticeEngine(EngineContext context);

    // Start-up: the falling label reset.
    void load();

    void jijiankaishi_Click();  // "typing start": Start
    void jijiantingzhi_Click(); // "typing stop": Stop
    // One step of the five-second countdown; runs every 20 ms while it lasts.
    void countdownTick();
    bool isCountingDown() const { return m_countingDown; }

    // "character": draws the next target, sizes and places the falling label.
    void zifu();
    // A key went down: `keyCode` is its virtual-key code, `modifiers` every
    // modifier bit held with it (ShiftBit | CtrlBit | AltBit).
    void Form_KeyDown(KeyCode keyCode, int modifiers);
    // The run clock: the time shown and one step of the falling character.
    void Timer1_Timer();
    // First part of every Timer2 tick.
    void refreshStatistics();
    // What refreshStatistics writes, without writing it.
    StatisticsCaptions statisticsCaptions() const;
    // The same as numbers (what the observer is told as the run ends).
    RunFigures statisticsFigures() const;

    // Weights for the targets of `style`'s set, in the set's order (the
    // weak-key practice); empty weights, or another style checked, draw
    // every member alike.
    // The radical and character drills take weights for the items of
    // drilledItems() in its order.
    void setDrawWeights(int style, std::vector<double> weights);
    // The radicals or characters (UTF-8) the current style and level draw
    // from; empty outside the radical and character drills (or before the
    // character drill's table has come).
    std::vector<std::string> drilledItems() const;
    // Last part of every Timer3 tick.
    void endOfRunTest();

    // Whether the target's key may blink and its finger light: always, but
    // in the radical drill only once its radical was missed.
    bool isTargetKeyShown() const;

    // A display style or the edition was chosen: the character drill asks
    // for its table, or says why it cannot start; a run of it under edition
    // 98 ends.
    void drillChoicesChanged();
    // The character drill's table, or the one line that says why there is
    // none.
    void setWubiTable(const WubiTableResult& result);
    // Why the character drill cannot start now; empty when it can (or its
    // table is still being read).
    QString characterDrillRefusal() const;
    // Whether the character drill's table has come.
    bool hasWubiTable() const { return m_wubiTable != nullptr; }
    // The character drill's character shown, null outside a run of it; and
    // the letters of its code typed.
    const WubiCharacter* shownCharacter() const;
    std::string_view typedCode() const;
    // The style menu chose `style`: the text drill's area shows in its style
    // only, and a text run ends when its style is left.
    void styleShown(int style);
    // The typing line of the text drill: what the input method committed
    // (with its preedit), and Backspace (a 回改 when it removed a character).
    void textInput(const QString& commit, const QString& preedit);
    void textBackspace();
    TextRun& text() { return m_text; }

    // Whether a run is counting: the run clock is enabled.
    bool isRunning() const { return m_timer1.isEnabled(); }
    Ticker& Timer1() { return m_timer1; }

    PracticeState& state() { return m_state; }
    const PracticeState& state() const { return m_state; }

    // The choices the run follows.
    double level() const { return m_context.choices.level(); }
    double total() const { return m_context.choices.total(); }
    int displayStyle() const { return m_context.choices.displayStyle(); }

    static constexpr int kBottomLimit = 5775 - 300; // twips

private:
    // Stops the run clock; a run that was counting ends `how`.
    void stopRun(RunEnd how);
    // zifu in the radical drill.
    void drawRadical();
    // The tip shown for a missed radical goes when it is hit or the run ends.
    void hideRadicalRhyme();
    // zifu in the character drill.
    void drawCharacter();
    // A key of the character drill; true when it was one of its keys.
    void characterKey(KeyCode keyCode);
    // The character drill's note: the code and its rhymes beside the
    // character, or a refusal across the panel.
    enum class NoteWidth { AcrossPanel, BesideCharacter };
    void showNote(const QString& text, NoteWidth width = NoteWidth::AcrossPanel);
    std::span<const WubiCharacter> drilledCharacters() const;
    // The weights set for `style`, else none.
    std::span<const double> drawWeightsOf(int style) const;

    EngineContext m_context;
    const EngineControls& m_c;
    PracticeState m_state;
    // Accuracy and speed as last written to the panel, which keeps them
    // while a refresh has nothing new to show.
    std::optional<double> m_shownAccuracy;
    std::optional<double> m_shownSpeed;
    Ticker m_timer1;
    Ticker m_countdown;
    bool m_countingDown = false;
    double m_countdownStart = 0;
    int m_drawWeightsStyle = -1;
    std::vector<double> m_drawWeights;
    RadicalDraw m_radicalDraw;
    std::shared_ptr<const WubiTable> m_wubiTable;
    QString m_wubiMessage; // why the table cannot serve
    std::unique_ptr<CharacterDraw> m_characterDraw;
    std::size_t m_characterDrawSize = 0;
    std::optional<CodeMatcher> m_codeMatcher;
    TextRun m_text;
};

} // namespace kelvane

#pragma once
// A drill: what a display style runs (its row's `.drill`). The practice
// engine keeps what every drill shares (the countdown, the run clock, the
// statistics panel, the end of a run) and hands the drill what is typed; the
// drill keeps its own state: the item shown, how an answer is judged, what
// it shows, and the figures it ends with. A new drill is a class of its own
// behind this interface, its data in DrillData, and a row in kDisplayStyles.

#include "chinese/chinesedata.h"
#include "engine/drillfigures.h"
#include "engine/runchoices.h"
#include "engine/runobserver.h"
#include "engine/runsounds.h"
#include "platform/clock.h"
#include "platform/codes.h"
#include "platform/keypresses.h"
#include "platform/random.h"
#include "window/controls.h"
#include "window/displaystyles.h"
#include "window/textpractice.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvane {

// What the run shows: the falling target, the countdown and the statistics,
// and what the drills show in their styles.
struct EngineControls {
    Label* xialuozifu = nullptr;      // "falling character": the falling target
    std::array<Label*, 5> daojishi{}; // "countdown": 1..4 its captions and digits
    std::array<Label*, 8> Label3{};   // the statistics values, kLevelValue .. kSpeedValue
    Label* tenths = nullptr;          // Label2(kTenthsLabel): tenths of a second
    Label* zigen = nullptr;           // "radical": the Wubi drills' radical or character
    Label* bianma = nullptr;          // "code": the letters of the character's code typed
    Label* shuoming = nullptr;        // "note": the code and rhymes after a miss, or why not
};

// The practice state every drill shares, the form-level values of a run:
// the target (its key blinks, its finger lights), where the falling label
// is, and the panel's count and hits.
struct PracticeState {
    TargetCode targetCode{};
    double fallX = 0; // twips
    int fallStep = 0;
    int count = 0;
    int hits = 0;
    double runStart = 0; // clock seconds
};

// The labels a drill shows in the keyboard panel besides the keys.
struct DrillLabels {
    bool item = false;   // zigen in place of the hint line Label7: the item shown
    bool code = false;   // bianma and shuoming: the code typed under it, a note beside it
    bool fingers = true; // the finger bar: a single key is the target
};

// Where a falling target has fallen out of the practice area, in twips.
inline constexpr int kFallBottomLimit = 5775 - 300;

// What a key (or a tick of the run clock) did, for the panel and the sounds.
enum class Verdict {
    NotJudged,     // no key of the drill: nothing happens
    KeyRight,      // a right key of an answer not yet whole: the hit sound
    KeyWrong,      // a wrong key that is no attempt of its own: the error sound
    Miss,          // a wrong attempt: counted, the error sound
    Hit,           // a right attempt: counted as a hit, the next item, the hit sound
    DoneAfterMiss, // an answer finished after a miss: counted, the next item, the hit sound
    FellOut,       // the item left the practice area unanswered: counted, the next item
};

// The Wubi code table the code drills share: asked for once, when a drill
// that needs it is first chosen; its answer comes to PracticeEngine.
struct WubiSource {
    std::shared_ptr<const WubiTable> table;
    std::shared_ptr<const CodeDrills> codeDrills; // 五笔简码练习 and 五笔词组练习's
    QString message;                              // why there is no table, once the answer came
    // Asks for it; set by the drills that read it.
    std::function<void()> wanted = {};

    // Asks for the table unless it was asked for.
    void want()
    {
        if (!table && message.isEmpty() && wanted && !asked) {
            asked = true;
            wanted();
        }
    }
    bool asked = false;
};

// What the Chinese drills read beyond the run's choices, each drill its
// part; the key practice reads none of it.
struct DrillData {
    // 五笔字根练习: shows the rhyme of the key with this key index in the
    // mnemonic tip over it; -1 hides the tip.
    std::function<void(int keyIndex)> rhymeTip = {};
    // 中文文章练习: the installed poems, read when it is first chosen; the
    // keys pressed while a run of it is on, for 击键 and 码长 (null: they
    // cannot be counted); its passage and typing line, made the first time
    // its style is chosen.
    PoemsOnDemand* poems = nullptr;
    KeyPresses* keyPresses = nullptr;
    std::function<TextPractice*()> textPractice = {};
};

// What the engine makes of a drill's moments: stamped with the run's clock,
// summed into the run's figures and told to the observer.
class DrillReport {
public:
    virtual ~DrillReport() = default;
    virtual void targetDrawn(TargetCode targetCode) = 0;
    virtual void pressJudged(KeyCode keyCode, bool correct) = 0;
    virtual void fellOut() = 0;
    virtual void itemShown(std::string_view item) = 0;
    virtual void answerJudged(const Answer& answer) = 0;
};

// The controls the drills show in, and what they are handed.
struct DrillContext {
    const EngineControls& controls;
    const RunChoices& choices;
    Random& random;
    RunSounds& sounds;
    PracticeState& state;
    DrillReport& report;
    const DrillData& data;
    WubiSource& wubi;
};

class Drill {
public:
    virtual ~Drill() = default;

    // The drill a style's row names.
    virtual DrillKind kind() const = 0;
    // What the labels of the keyboard panel show in its style.
    virtual DrillLabels labels() const { return {}; }
    // Its style was chosen (true) or left: it shows or hides what it has.
    virtual void shown(bool) {}
    // A style or the edition was chosen while its style is on. True: a run
    // of it cannot go on under the new choices and ends.
    virtual bool choicesChanged(bool running)
    {
        static_cast<void>(running);
        return false;
    }
    // The data it asked for came (the code table).
    virtual void dataArrived() {}

    // Start was chosen: prepares the run from its data; false, with the one
    // line that says why shown, when it cannot start.
    virtual bool prepare() { return true; }
    // The run clock starts: the answers are judged from now on.
    virtual void begin() {}
    // Draws the next item and shows it; sets the state's target.
    // `weights`: one a drilled item (or a member of the style's set), for
    // 按薄弱键出题; empty draws alike. False when there is nothing to draw:
    // the run ends, and the drill says why once it is cleared.
    virtual bool next(std::span<const double> weights) = 0;
    // A key went down during a run.
    virtual Verdict key(KeyCode keyCode, int modifiers) = 0;
    // A tick of the run clock.
    virtual Verdict tick() { return Verdict::NotJudged; }
    // The typing line: the input method's commit and preedit, and Backspace.
    virtual void commit(const QString& commit, const QString& preedit)
    {
        static_cast<void>(commit);
        static_cast<void>(preedit);
    }
    virtual void backspace() {}

    // Whether the target's key blinks and its finger lights now.
    virtual bool isTargetKeyShown() const { return true; }
    // The panel's count and hits where the drill counts them itself.
    struct Counts {
        int count = 0;
        int hits = 0;
        int extra = 0; // attempts beside the count that count against the accuracy
    };
    virtual std::optional<Counts> counts() const { return std::nullopt; }
    // Whether the run has come to its end, and how: by default once the
    // panel's count has passed the total.
    virtual std::optional<RunEnd> runEnd(const PracticeState& state, double total) const
    {
        return state.count >= total + 1 ? std::optional(RunEnd::Total) : std::nullopt;
    }
    // A running figures line of its own, after `elapsedSeconds` of the run.
    virtual void showFigures(double elapsedSeconds) { static_cast<void>(elapsedSeconds); }

    // How a run of another drill goes on when this one's style is chosen
    // during it.
    enum class Handover {
        KeepTarget, // the target stays, judged and shown as this drill does
        DrawNext,   // this drill draws its own item at once
        Stop,       // the run ends: this drill starts only with Start
    };
    virtual Handover takeOver() const { return Handover::DrawNext; }
    // Whether the drill's items have a key as the target (a passage has
    // none: a drill that keeps the target draws its own instead).
    virtual bool hasKeyTarget() const { return true; }
    // Takes over the target kept (Handover::KeepTarget).
    virtual void adopt() {}
    // The run ends, or goes on under another drill: the item standing is
    // given up; what it was to the panel's count.
    enum class Abandoned {
        Pending,    // the key practice's target: the count holds it as the attempt under way
        Unanswered, // an item shown and not tried: no attempt
        Missed,     // an item begun and missed: an attempt without a hit
    };
    virtual Abandoned abandon() { return Abandoned::Pending; }
    // What the run ends with after `elapsedSeconds`; the items are summed by
    // the engine from the answers reported.
    virtual DrillFigures figures(double elapsedSeconds) const
    {
        static_cast<void>(elapsedSeconds);
        return {};
    }
    // Clears what it shows of the run.
    virtual void clear() {}

    // Whether it draws items of its own (radicals, characters), weighed by
    // their own figures in 按薄弱键出题 rather than by the keys'.
    virtual bool hasItems() const { return false; }
    // The items the level draws from (UTF-8), in their order, for those
    // weights; empty before its data has come.
    virtual std::vector<std::string> items() const { return {}; }
};

// Makes the drill of `kind` for the styles whose row names it; null when
// it cannot be made.
using MakeDrill =
    std::function<std::unique_ptr<Drill>(DrillKind kind, const DrillContext& context)>;

} // namespace kelvane

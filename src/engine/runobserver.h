#pragma once
// What a practice run tells whoever keeps track of it (the run history, a
// recording double in tests). Told after the run has done what it does, so
// an observer never changes the panel, the sounds or the timers. Times are
// the program's clock in seconds.

#include "engine/drillfigures.h"
#include "platform/codes.h"

#include <string_view>

namespace kelvane {

// How a run came to its end.
enum class RunEnd {
    Total, // it reached its total by itself
    Stop,  // 停止, a new Start during it, or a choice that cannot go on with it
    Exit,  // 退出 from a menu
    Close, // the window's close box
};

// The statistics panel's figures as the run ended, as numbers: what its
// last refresh shows. Accuracy and speed are those last shown where the run
// had nothing new to show.
struct RunFigures {
    double count = 0; // typed, or the total once past it
    double hits = 0;
    double accuracy = 0; // whole percent
    double speed = 0;    // characters a minute
};

// A drill's answer: what was asked, what answers it and what was given, all
// UTF-8 as the drill shows them (a radical, its key "G" and the key pressed;
// a character, its code and the code typed; a passage's character and the
// one committed).
struct Answer {
    std::string_view item;
    std::string_view expected;
    std::string_view typed;
    bool right = false;
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The countdown is over and the run clock starts.
    virtual void runBegan(double now) = 0;
    // The key practice: a new target was drawn and is shown from now on.
    virtual void targetDrawn(TargetCode targetCode, double now) = 0;
    // The key practice: a press was judged against the current target (its
    // virtual-key code).
    virtual void pressJudged(KeyCode keyCode, bool correct, double now) = 0;
    // The falling target left the panel unhit.
    virtual void fellOut(double now) = 0;
    // A drill shows `item` (UTF-8) from now on; the answers judged next are
    // its answers.
    virtual void itemShown(std::string_view item, double now) = 0;
    // A drill judged an answer.
    virtual void answerJudged(const Answer& answer, double now) = 0;
    // The run clock stopped: the total was reached or the run was stopped;
    // `figures` are the panel's at that moment, `drill` what the drill ends
    // with.
    virtual void runEnded(RunEnd how, double now, const RunFigures& figures,
                          const DrillFigures& drill) = 0;
};

} // namespace kelvane

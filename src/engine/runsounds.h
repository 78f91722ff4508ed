#pragma once
// What a practice run tells its sounds. The run names no recording and plays
// nothing itself; whoever implements this decides what each moment sounds
// like (the Sounds of the main window, a recording double in tests).

#include "platform/codes.h"

namespace kelvane {

class RunSounds {
public:
    virtual ~RunSounds() = default;
    // Start was chosen; the countdown is about to begin.
    virtual void runStarting() = 0;
    // A new target was drawn.
    virtual void newTarget(TargetCode targetCode) = 0;
    // A press hit the target; the next target is already drawn.
    virtual void hit() = 0;
    // A press missed the target.
    virtual void miss() = 0;
};

} // namespace kelvane

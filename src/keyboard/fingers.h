#pragma once
// Which finger strikes a target, which targets need Shift, and the blink
// rhythm shared by the target key and the finger bar.

#include "platform/codes.h"

namespace kelvane {

// Finger numbers are the indices of the finger buttons: 0 left little ..
// 3 left index, 4 right index .. 7 right little.
inline constexpr int kFingerCount = 8;

// Finger for a target code, the finger of its key (platform/keys.h), or -1
// (Space, codes never drawn).
int fingerForTarget(TargetCode code);

// Whether a target is typed with Shift on a US layout (capitals included).
bool isShiftedCharacter(TargetCode code);

// The blink phase counts 1, 2 (lit), 3, 4 (dark), 0, 1, 2 (lit), ... while a
// run is counting, and is held at 0 while none is: a run opens with two lit
// ticks, then three lit and two dark in turn.
struct BlinkPhase {
    int value = 0;

    void advance(bool running)
    {
        ++value;
        if (value == 5 || !running) {
            value = 0;
        }
    }
    bool isLit() const { return value < 3; }
};

} // namespace kelvane

#include "engine/judging.h"

#include "engine/stylesets.h"
#include "engine/targets.h"

namespace kelvane {

bool judgesShift(int style)
{
    return practiceStyle(style).judging == Judging::KeyAndShift;
}

bool isIgnoredPress(int style, KeyCode keyCode)
{
    return judgesShift(style) && (keyCode == kKeyShift || keyCode == kKeyCapsLock);
}

KeyCode expectedKey(TargetCode targetCode)
{
    const Target* target = findTarget(targetCode);
    if (target == nullptr) {
        return kNoKey;
    }
    // A capital is its letter's key: the case is only shown.
    const bool ownKey = !target->shift || overlaps(target->sets, CharacterSet::Capitals);
    return ownKey ? target->key : kNoKey;
}

bool isCorrectPress(int style, TargetCode targetCode, KeyCode keyCode, int modifiers)
{
    if (judgesShift(style)) {
        const Target* target = findTarget(targetCode);
        // Only a character has a Shift state to get right.
        return target != nullptr && overlaps(target->sets, CharacterSet::AllCharacters) &&
               keyCode == target->key && modifiers == (target->shift ? ShiftBit : 0);
    }
    const KeyCode key = expectedKey(targetCode);
    return key != kNoKey && keyCode == key;
}

} // namespace kelvane

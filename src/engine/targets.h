#pragma once
// The targets as data: one record per target code a run can draw, holding
// every fact about it — what falls, what is spoken, which key and Shift state
// hit it, which key cap blinks for it and which sets hold it.

#include "platform/codes.h"
#include "window/displaystyles.h"

#include <span>
#include <string_view>

namespace kelvane {

struct Target {
    TargetCode code;
    std::string_view caption; // what the falling label shows, UTF-8
    std::string_view spoken;  // the recording's file name below 声音/字符声音
    // Backspace, Enter, Caps Lock and the six modifiers: their captions are
    // long, so they fall in a smaller font over a narrower range.
    bool longName = false;
    KeyCap lights = kNoCap; // the key cap that blinks for it
    // Filled from the key records, never written in a row: the key that
    // hits it and whether with Shift, where the judging asks for it.
    KeyCode key = kNoKey;
    bool shift = false;
    CharacterSet sets = CharacterSet::None;
};

// Every target, in ascending code order.
std::span<const Target> targets();

// The record of a code, or nullptr for a code no style draws.
const Target* findTarget(TargetCode code);

// The cap of the key a target is typed on: a small letter or a shifted
// character on its key, a named key on its own cap (the right Ctrl on the
// right one); kNoCap for a code no style draws.
KeyCap keyCapOfTarget(TargetCode code);

} // namespace kelvane

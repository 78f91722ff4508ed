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
    KeyCode key;        // the key that hits it
    bool shift = false; // typed with Shift, where the judging asks for it
    int lights = -1;    // the key cap (key index) that blinks for it; -1 none
    CharacterSet sets = CharacterSet::None;
};

// Every target, in ascending code order.
std::span<const Target> targets();

// The record of a code, or nullptr for a code no style draws.
const Target* findTarget(TargetCode code);

} // namespace kelvane

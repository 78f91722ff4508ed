#pragma once
// The on-screen keyboard as data: every label of the 61 keys (caps, lower and
// upper symbols) with its geometry in twips of the keyboard panel, the line
// segments that draw the Enter outline and a few legends, and which key a
// target code lights.

#include "platform/codes.h"
#include "window/windowdescription.h"

#include <span>

namespace kelvane {

inline constexpr VbColor kKeyNormalColor = 0x00C0FFFF;    // light yellow
inline constexpr VbColor kHighlightColor = 0x0080FF80;    // light green
inline constexpr VbColor kFingerNormalColor = 0x00008080; // olive

// A legend is drawn smaller where its label would cut its ink, but never
// below this share of its size: below it the small symbols no longer read.
inline constexpr double kSmallestLegend = 0.75;

// The keyboard panel Frame2, in twips.
inline constexpr int kKeyPanelWidth = 7275;
inline constexpr int kKeyPanelHeight = 5785;

// Key indices run from 0 (Tab) to 222 (the quote key).
inline constexpr int kMaxKeyIndex = 222;
inline constexpr int kKeyCount = 61;

// The three label arrays a key is made of.
enum class KeyPart {
    Cap,         // Label4: the key cap
    LowerSymbol, // Label5
    UpperSymbol, // Label6
};

struct KeyLabel {
    KeyPart part;
    int index;           // the index of the label array: its cap's number
    const char* caption; // UTF-8
    int left;
    int top;
    int width;
    int height;
    double points;
    bool bold = false;
    bool border = false; // a cap's frame
};

struct KeyLine {
    int index; // Line1 index
    int x1;
    int y1;
    int x2;
    int y2;
    int widthPixels;
};

// Caps first, then lower and upper symbols: later labels lie above earlier
// ones.
std::span<const KeyLabel> keyLabels();
// The Line1 segments, drawn above every label.
std::span<const KeyLine> keyLines();

// The 61 caps in ascending order; a cap's number is its labels' index.
std::span<const KeyCap> keyIndices();

// The cap lit for a target code, or kNoCap when the target has no key of its
// own (small letters, shifted characters, codes never drawn): the target
// record's `lights`.
KeyCap keyIndexForTarget(TargetCode code);

} // namespace kelvane

#pragma once
// The settings file "数据库/Kelvane": eight short text lines, one per
// remembered menu choice, each ended by CR LF, plain ASCII.
//
//   line 1..4  index of the ticked item of a list, after a sign blank (" 5")
//   line 5..8  a tick: "-1" ticked, "0" not

#include "window/windowdescription.h"

#include <array>
#include <string>
#include <string_view>

namespace kelvane {

// A value-initialised set holds the defaults of the table below: the menus
// as the window is designed.
struct SettingsValues {
    int style = kDesignedStyle;              // fengge1
    int keySound = kDesignedKeySound;        // shengyin1
    int level = kDesignedLevel;              // jibie
    int total = kDesignedTotal;              // zongshu
    bool fingerHints = kDesignedFingerHints; // zhifa
    bool errorSound = kDesignedErrorSound;   // cuowushengyin
    bool music = kDesignedMusic;             // beijingyinyue
    bool edition86 = kDesignedEdition86;     // banci1(0); banci1(1) is its opposite

    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// One line of the file. Index lines accept 0..count-1 except where `isGap`
// says so (the separators of the style list); Boolean lines accept -1 and 0.
struct SettingsLine {
    std::string_view holds;
    int SettingsValues::*index = nullptr; // index lines
    bool SettingsValues::*tick = nullptr; // Boolean lines
    int count = 0;
    bool (*isGap)(int) = nullptr;
    int defaultIndex = 0;
    bool defaultTick = false;
};

inline constexpr std::array<SettingsLine, 8> kSettingsLines{{
    {.holds = "display style, fengge1",
     .index = &SettingsValues::style,
     .count = kStyleItems,
     .isGap = isStyleSeparator,
     .defaultIndex = kDesignedStyle},
    {.holds = "keystroke sound, shengyin1",
     .index = &SettingsValues::keySound,
     .count = kKeySoundItems,
     .defaultIndex = kDesignedKeySound},
    {.holds = "level, jibie",
     .index = &SettingsValues::level,
     .count = kLevelItems,
     .defaultIndex = kDesignedLevel},
    {.holds = "character total, zongshu",
     .index = &SettingsValues::total,
     .count = kTotalItems,
     .defaultIndex = kDesignedTotal},
    {.holds = "finger hints, zhifa",
     .tick = &SettingsValues::fingerHints,
     .defaultTick = kDesignedFingerHints},
    {.holds = "error sound, cuowushengyin",
     .tick = &SettingsValues::errorSound,
     .defaultTick = kDesignedErrorSound},
    {.holds = "background music, beijingyinyue",
     .tick = &SettingsValues::music,
     .defaultTick = kDesignedMusic},
    {.holds = "edition 86, banci1(0)",
     .tick = &SettingsValues::edition86,
     .defaultTick = kDesignedEdition86},
}};

constexpr bool defaultsAgree()
{
    const SettingsValues values{};
    for (const SettingsLine& line : kSettingsLines) {
        if (line.index != nullptr ? values.*line.index != line.defaultIndex
                                  : values.*line.tick != line.defaultTick) {
            return false;
        }
    }
    return true;
}
static_assert(defaultsAgree(), "SettingsValues{} must hold the defaults of kSettingsLines");

// The choices made since the eight lines were laid down, kept in a file of
// their own beside them, "数据库/Kelvane.more", so that the eight stay
// exactly as they are and any reader of them reads them as ever. Its lines
// are written as the eight's tick lines ("-1" ticked, "0" not), CR LF
// ended, one per row of kMoreSettingsLines; a later row is added at the
// end, and a file without it reads that row's default.
struct MoreSettingsValues {
    bool codeHints = kDesignedCodeHints; // bianmatishi

    friend bool operator==(const MoreSettingsValues&, const MoreSettingsValues&) = default;
};

struct MoreSettingsLine {
    std::string_view holds;
    bool MoreSettingsValues::*tick = nullptr;
};

inline constexpr std::array<MoreSettingsLine, 1> kMoreSettingsLines{{
    {.holds = "code hints, bianmatishi", .tick = &MoreSettingsValues::codeHints},
}};

std::string encodeMore(const MoreSettingsValues& values);
// As decode: a line missing or damaged takes its default.
MoreSettingsValues decodeMore(std::string_view bytes);

// Whether `value` is a valid index for the index line `line`.
bool isValidIndex(const SettingsLine& line, int value);

// The eight lines. An index outside its list is written as the line's
// default, so the file always reads back as a valid set of choices.
std::string encode(const SettingsValues& values);

// Reads the file's bytes. A missing, damaged or out-of-range line (text that
// is not a plain whole number, a number of any size beyond the list, the
// style separators, a tick other than -1 or 0) takes that line's default;
// blanks around a number are accepted, and CR LF, LF or CR alone as line
// ends.
SettingsValues decode(std::string_view bytes);

} // namespace kelvane

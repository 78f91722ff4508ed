#pragma once
// The display styles as data: one record per item of the 桌面风格 menu
// (fengge1, "style"), holding every fact about it. The menu rows, the window
// title, the keyboard panel, the character sets and the judging rules all
// read this table; adding a style is adding a row.

#include <array>
#include <cstddef>
#include <string_view>

namespace kelvane {

// The sets a target belongs to, as bits: a style draws every target that
// belongs to one of the sets it names.
enum class CharacterSet : unsigned {
    None = 0,
    Digits = 1,        // 0..9
    Capitals = 2,      // A..Z
    SmallLetters = 4,  // a..z
    OtherKeys = 8,     // Space, the editing and modifier keys, unshifted punctuation
    AllCharacters = 16 // every printable character, 33..126
};

constexpr CharacterSet operator|(CharacterSet a, CharacterSet b)
{
    return static_cast<CharacterSet>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// Whether the two share a set.
constexpr bool overlaps(CharacterSet a, CharacterSet b)
{
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

enum class StyleKind {
    Keyboard,  // the keyboard panel shows
    Separator, // a line in the menu, never a style
    Falling,   // the panel hides, the practice area shows what falls
    Passage,   // the panel hides, the practice area holds a passage to type
};

// The drill a style runs: what it shows, how it judges what is typed, what
// its run is recorded as. Each names one class of engine/ (made by
// makeDrill, engine/drills.cpp).
enum class DrillKind {
    Keys,       // the key practice: a target key blinks or a character falls
    Radicals,   // 五笔字根练习: a radical shown, its key typed
    Characters, // 五笔单字练习: a character shown, its Wubi code typed
    Text,       // 中文文章练习: a passage typed through the input method
    ShortCodes, // 五笔简码练习: a character shown, its short code typed, then Space
    Phrases,    // 五笔词组练习: a phrase shown, its Wubi code typed
};

enum class Judging {
    // The target's key is enough; case is only shown and modifiers are not
    // looked at. A shifted symbol has no key of its own here.
    KeyOnly,
    // The key with the Shift state that types the character, and nothing
    // else held. Shift and Caps Lock alone are not attempts, and the other
    // hand's Shift lights in the finger bar.
    KeyAndShift,
};

struct DisplayStyle {
    // The menu caption with its access key, UTF-8: "显示键盘-" or "下落字符-",
    // the name shown in the title, then "(&X)"; a drill's caption is its
    // name alone with the access key. "-" for a separator.
    std::string_view caption;
    StyleKind kind = StyleKind::Falling;
    CharacterSet set = CharacterSet::None;
    Judging judging = Judging::KeyOnly;
    DrillKind drill = DrillKind::Keys;
};

// The fengge1 items, in menu order: a row's position is its index.
inline constexpr std::array kDisplayStyles{
    DisplayStyle{.caption = "显示键盘-字母和数字(&A)",
                 .kind = StyleKind::Keyboard,
                 .set = CharacterSet::Digits | CharacterSet::Capitals},
    DisplayStyle{.caption = "显示键盘-26个字母(&B)",
                 .kind = StyleKind::Keyboard,
                 .set = CharacterSet::Capitals},
    DisplayStyle{.caption = "显示键盘-10个数字(&C)",
                 .kind = StyleKind::Keyboard,
                 .set = CharacterSet::Digits},
    DisplayStyle{.caption = "显示键盘-全部按键(&D)",
                 .kind = StyleKind::Keyboard,
                 .set = CharacterSet::Digits | CharacterSet::Capitals | CharacterSet::OtherKeys},
    DisplayStyle{.caption = "-", .kind = StyleKind::Separator},
    DisplayStyle{.caption = "下落字符-数字和字母(大写显示)(&E)",
                 .kind = StyleKind::Falling,
                 .set = CharacterSet::Digits | CharacterSet::Capitals},
    DisplayStyle{.caption = "下落字符-数字和字母(小写显示)(&F)",
                 .kind = StyleKind::Falling,
                 .set = CharacterSet::Digits | CharacterSet::SmallLetters},
    DisplayStyle{.caption = "下落字符-26个字母(&G)",
                 .kind = StyleKind::Falling,
                 .set = CharacterSet::Capitals},
    DisplayStyle{.caption = "下落字符-10个数字(&H)",
                 .kind = StyleKind::Falling,
                 .set = CharacterSet::Digits},
    DisplayStyle{.caption = "下落字符-全部按键(大写显示)(&H)",
                 .kind = StyleKind::Falling,
                 .set = CharacterSet::Digits | CharacterSet::Capitals | CharacterSet::OtherKeys},
    DisplayStyle{.caption = "下落字符-全部按键(小写显示)(&J)",
                 .kind = StyleKind::Falling,
                 .set =
                     CharacterSet::Digits | CharacterSet::SmallLetters | CharacterSet::OtherKeys},
    DisplayStyle{.caption = "下落字符-全部字符(&K)",
                 .kind = StyleKind::Falling,
                 .set = CharacterSet::AllCharacters,
                 .judging = Judging::KeyAndShift},
    // The Wubi drills, after the key practice; the targets are the letter
    // keys that type what is shown.
    DisplayStyle{.caption = "-", .kind = StyleKind::Separator},
    DisplayStyle{.caption = "五笔字根练习(&Z)",
                 .kind = StyleKind::Keyboard,
                 .set = CharacterSet::Capitals,
                 .drill = DrillKind::Radicals},
    DisplayStyle{.caption = "五笔单字练习(&V)",
                 .kind = StyleKind::Keyboard,
                 .set = CharacterSet::Capitals,
                 .drill = DrillKind::Characters},
    DisplayStyle{
        .caption = "中文文章练习(&W)", .kind = StyleKind::Passage, .drill = DrillKind::Text},
    DisplayStyle{.caption = "五笔简码练习(&M)",
                 .kind = StyleKind::Keyboard,
                 .set = CharacterSet::Capitals,
                 .drill = DrillKind::ShortCodes},
    DisplayStyle{.caption = "五笔词组练习(&U)",
                 .kind = StyleKind::Keyboard,
                 .set = CharacterSet::Capitals,
                 .drill = DrillKind::Phrases},
};

inline constexpr int kStyleItems = static_cast<int>(kDisplayStyles.size()); // fengge1

// Whether the item is a separator; the settings file never stores one.
constexpr bool isStyleSeparator(int index)
{
    return index >= 0 && index < kStyleItems &&
           kDisplayStyles[static_cast<std::size_t>(index)].kind == StyleKind::Separator;
}

// The index of the first separator, between the keyboard and the falling
// styles.
constexpr int separatorIndex()
{
    for (int i = 0; i < kStyleItems; ++i) {
        if (isStyleSeparator(i)) {
            return i;
        }
    }
    return -1;
}
inline constexpr int kStyleSeparator = separatorIndex(); // fengge1(4)

// The first style that runs `drill`, -1 when none does.
constexpr int firstStyleOf(DrillKind drill)
{
    for (int i = 0; i < kStyleItems; ++i) {
        const DisplayStyle& row = kDisplayStyles[static_cast<std::size_t>(i)];
        if (row.kind != StyleKind::Separator && row.drill == drill) {
            return i;
        }
    }
    return -1;
}
inline constexpr int kRadicalStyle = firstStyleOf(DrillKind::Radicals);     // fengge1(13)
inline constexpr int kCharacterStyle = firstStyleOf(DrillKind::Characters); // fengge1(14)
inline constexpr int kTextStyle = firstStyleOf(DrillKind::Text);            // fengge1(15)
inline constexpr int kShortCodeStyle = firstStyleOf(DrillKind::ShortCodes); // fengge1(16)
inline constexpr int kPhraseStyle = firstStyleOf(DrillKind::Phrases);       // fengge1(17)

} // namespace kelvane

/*
 * Keeps the constant table of practice targets. Each code has one row with its falling caption,
 * spoken-recording name, small-font flag, lit key cap and the character sets it belongs to.
 * withKeys fills each row's key and Shift state from the keyboard records at compile time. A
 * static_assert holds the rows to strictly ascending codes below 127, which lets rowByCode build a
 * 127-entry array from code to row, so findTarget is one bounds check and one lookup. targets()
 * hands out the rows in that order, and keyCapOfTarget picks the cap a code lights, from its row
 * or else from its key.
 */
#include "engine/targets.h"

#include "platform/keys.h"

#include <array>
#include <cstddef>

namespace kelvane {
namespace {

using enum CharacterSet;

// The key and Shift state of every row come from the key records: a
// character's from the key that types it (platform/keys.h), a named key's
// (Backspace, Enter, Space, the modifiers) from its cap.
template <std::size_t N> constexpr std::array<Target, N> withKeys(std::array<Target, N> rows)
{
    // Works on the rows passed by value and returns them; since kTargets is constexpr, every call
    // made here runs during compilation.
    for (Target& row : rows) {
        const int n = number(row.code);
        // Only the printable codes 33 to 126 ('!' to '~') are looked up as typed characters. The
        // named keys below 33, space among them, get an empty KeyStroke and must take their key
        // from the cap. Example: 空格 has code 32, so its key comes from KeyCap{32}, and 回车 gets its
        // key from KeyCap{13}.
        const KeyStroke stroke =
            n >= 33 && n <= 126 ? keyStrokeOf(static_cast<char>(n)) : KeyStroke{};
        // A negative index means no record in kKeys carries this cap.
        const int cap = keyIndexOfCap(row.lights);
        // The typed character's key wins over the cap, and the cap only fills in where the stroke
        // names no key; with neither, the row keeps kNoKey. Example: '0' lists KeyCap{48} but
        // takes its key from keyStrokeOf('0') whenever that names one, while '!' lists no cap and
        // relies on its stroke alone.
        row.key = stroke.code != kNoKey ? stroke.code
                  : cap >= 0            ? kKeys[static_cast<std::size_t>(cap)].code
                                        : kNoKey;
        // Shift comes only from the stroke, so rows whose key came from the cap carry the Shift of
        // an empty KeyStroke.
        row.shift = stroke.shift;
    }
    // The finished rows become kTargets, which is constexpr, so each row's key and Shift are fixed
    // for the program's life.
    return rows;
}

// One row per target, in ascending code order; each row's key and Shift
// follow from the layout.
// clang-format off
constexpr auto kTargets = withKeys(std::to_array<Target>({
    {.code = TargetCode{8},    .caption = "退格",    .spoken = "退格",      .longName = true, .lights = KeyCap{8},   .sets = OtherKeys},
    {.code = TargetCode{13},   .caption = "回车",    .spoken = "回车",      .longName = true, .lights = KeyCap{13},  .sets = OtherKeys},
    {.code = TargetCode{16},   .caption = "左Shift", .spoken = "左Shift",   .longName = true, .lights = KeyCap{16},  .sets = OtherKeys},
    {.code = TargetCode{17},   .caption = "左Ctrl",  .spoken = "左Ctrl",    .longName = true, .lights = KeyCap{17},  .sets = OtherKeys},
    {.code = TargetCode{18},   .caption = "左Alt",   .spoken = "左Alt",     .longName = true, .lights = KeyCap{18},  .sets = OtherKeys},
    {.code = TargetCode{20},   .caption = "Caps",    .spoken = "Caps Lock", .longName = true, .lights = KeyCap{20},  .sets = OtherKeys},
    {.code = TargetCode{26},   .caption = "右Shift", .spoken = "右Shift",   .longName = true, .lights = KeyCap{26},  .sets = OtherKeys},
    {.code = TargetCode{27},   .caption = "右Ctrl",  .spoken = "右Ctrl",    .longName = true, .lights = KeyCap{27},  .sets = OtherKeys},
    {.code = TargetCode{28},   .caption = "右Alt",   .spoken = "右Alt",     .longName = true, .lights = KeyCap{28},  .sets = OtherKeys},
    {.code = TargetCode{32},   .caption = "空格",    .spoken = "空格",                        .lights = KeyCap{32},  .sets = OtherKeys},
    {.code = TargetCode{'!'},  .caption = "!",       .spoken = "感叹号",                                             .sets = AllCharacters},
    {.code = TargetCode{'"'},  .caption = "\"",      .spoken = "双引号",                                             .sets = AllCharacters},
    {.code = TargetCode{'#'},  .caption = "#",       .spoken = "井号",                                               .sets = AllCharacters},
    {.code = TargetCode{'$'},  .caption = "$",       .spoken = "美元",                                               .sets = AllCharacters},
    {.code = TargetCode{'%'},  .caption = "%",       .spoken = "百分号",                                             .sets = AllCharacters},
    {.code = TargetCode{'&'},  .caption = "＆",      .spoken = "and",                                                .sets = AllCharacters},
    {.code = TargetCode{'\''}, .caption = "＇",      .spoken = "撇号",                        .lights = KeyCap{222}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'('},  .caption = "(",       .spoken = "左小括号",                                           .sets = AllCharacters},
    {.code = TargetCode{')'},  .caption = ")",       .spoken = "右小括号",                                           .sets = AllCharacters},
    {.code = TargetCode{'*'},  .caption = "*",       .spoken = "星号",                                               .sets = AllCharacters},
    {.code = TargetCode{'+'},  .caption = "+",       .spoken = "加号",                                               .sets = AllCharacters},
    {.code = TargetCode{','},  .caption = ",",       .spoken = "逗号",                        .lights = KeyCap{188}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'-'},  .caption = "-",       .spoken = "减号",                        .lights = KeyCap{189}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'.'},  .caption = ".",       .spoken = "句号",                        .lights = KeyCap{190}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'/'},  .caption = "/",       .spoken = "斜线",                        .lights = KeyCap{191}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'0'},  .caption = "0.",      .spoken = "0",                           .lights = KeyCap{48},  .sets = Digits | AllCharacters},
    {.code = TargetCode{'1'},  .caption = "1.",      .spoken = "1",                           .lights = KeyCap{49},  .sets = Digits | AllCharacters},
    {.code = TargetCode{'2'},  .caption = "2.",      .spoken = "2",                           .lights = KeyCap{50},  .sets = Digits | AllCharacters},
    {.code = TargetCode{'3'},  .caption = "3.",      .spoken = "3",                           .lights = KeyCap{51},  .sets = Digits | AllCharacters},
    {.code = TargetCode{'4'},  .caption = "4.",      .spoken = "4",                           .lights = KeyCap{52},  .sets = Digits | AllCharacters},
    {.code = TargetCode{'5'},  .caption = "5.",      .spoken = "5",                           .lights = KeyCap{53},  .sets = Digits | AllCharacters},
    {.code = TargetCode{'6'},  .caption = "6.",      .spoken = "6",                           .lights = KeyCap{54},  .sets = Digits | AllCharacters},
    {.code = TargetCode{'7'},  .caption = "7.",      .spoken = "7",                           .lights = KeyCap{55},  .sets = Digits | AllCharacters},
    {.code = TargetCode{'8'},  .caption = "8.",      .spoken = "8",                           .lights = KeyCap{56},  .sets = Digits | AllCharacters},
    {.code = TargetCode{'9'},  .caption = "9.",      .spoken = "9",                           .lights = KeyCap{57},  .sets = Digits | AllCharacters},
    {.code = TargetCode{':'},  .caption = ":",       .spoken = "冒号",                                               .sets = AllCharacters},
    {.code = TargetCode{';'},  .caption = ";",       .spoken = "分号",                        .lights = KeyCap{186}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'<'},  .caption = "<",       .spoken = "小于号",                                             .sets = AllCharacters},
    {.code = TargetCode{'='},  .caption = "=",       .spoken = "等于号",                      .lights = KeyCap{187}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'>'},  .caption = ">",       .spoken = "大于号",                                             .sets = AllCharacters},
    {.code = TargetCode{'?'},  .caption = "?",       .spoken = "问号",                                               .sets = AllCharacters},
    {.code = TargetCode{'@'},  .caption = "@",       .spoken = "at",                                                 .sets = AllCharacters},
    {.code = TargetCode{'A'},  .caption = "A",       .spoken = "a",                           .lights = KeyCap{65},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'B'},  .caption = "B",       .spoken = "b",                           .lights = KeyCap{66},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'C'},  .caption = "C",       .spoken = "c",                           .lights = KeyCap{67},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'D'},  .caption = "D",       .spoken = "d",                           .lights = KeyCap{68},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'E'},  .caption = "E",       .spoken = "e",                           .lights = KeyCap{69},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'F'},  .caption = "F",       .spoken = "f",                           .lights = KeyCap{70},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'G'},  .caption = "G",       .spoken = "g",                           .lights = KeyCap{71},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'H'},  .caption = "H",       .spoken = "h",                           .lights = KeyCap{72},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'I'},  .caption = "I",       .spoken = "i",                           .lights = KeyCap{73},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'J'},  .caption = "J",       .spoken = "j",                           .lights = KeyCap{74},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'K'},  .caption = "K",       .spoken = "k",                           .lights = KeyCap{75},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'L'},  .caption = "L",       .spoken = "l",                           .lights = KeyCap{76},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'M'},  .caption = "M",       .spoken = "m",                           .lights = KeyCap{77},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'N'},  .caption = "N",       .spoken = "n",                           .lights = KeyCap{78},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'O'},  .caption = "O",       .spoken = "o",                           .lights = KeyCap{79},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'P'},  .caption = "P",       .spoken = "p",                           .lights = KeyCap{80},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'Q'},  .caption = "Q",       .spoken = "q",                           .lights = KeyCap{81},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'R'},  .caption = "R",       .spoken = "r",                           .lights = KeyCap{82},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'S'},  .caption = "S",       .spoken = "s",                           .lights = KeyCap{83},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'T'},  .caption = "T",       .spoken = "t",                           .lights = KeyCap{84},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'U'},  .caption = "U",       .spoken = "u",                           .lights = KeyCap{85},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'V'},  .caption = "V",       .spoken = "v",                           .lights = KeyCap{86},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'W'},  .caption = "W",       .spoken = "w",                           .lights = KeyCap{87},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'X'},  .caption = "X",       .spoken = "x",                           .lights = KeyCap{88},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'Y'},  .caption = "Y",       .spoken = "y",                           .lights = KeyCap{89},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'Z'},  .caption = "Z",       .spoken = "z",                           .lights = KeyCap{90},  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'['},  .caption = "[",       .spoken = "左中括号",                    .lights = KeyCap{219}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'\\'}, .caption = "\\",      .spoken = "反斜线",                      .lights = KeyCap{220}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{']'},  .caption = "]",       .spoken = "右中括号",                    .lights = KeyCap{221}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'^'},  .caption = "^",       .spoken = "乘方",                                               .sets = AllCharacters},
    {.code = TargetCode{'_'},  .caption = "—",       .spoken = "下划线",                                             .sets = AllCharacters},
    {.code = TargetCode{'`'},  .caption = "`",       .spoken = "捺点",                        .lights = KeyCap{192}, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'a'},  .caption = "a",       .spoken = "a",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'b'},  .caption = "b",       .spoken = "b",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'c'},  .caption = "c",       .spoken = "c",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'d'},  .caption = "d",       .spoken = "d",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'e'},  .caption = "e",       .spoken = "e",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'f'},  .caption = "f",       .spoken = "f",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'g'},  .caption = "g",       .spoken = "g",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'h'},  .caption = "h",       .spoken = "h",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'i'},  .caption = "i",       .spoken = "i",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'j'},  .caption = "j",       .spoken = "j",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'k'},  .caption = "k",       .spoken = "k",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'l'},  .caption = "l",       .spoken = "l",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'m'},  .caption = "m",       .spoken = "m",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'n'},  .caption = "n",       .spoken = "n",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'o'},  .caption = "o",       .spoken = "o",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'p'},  .caption = "p",       .spoken = "p",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'q'},  .caption = "q",       .spoken = "q",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'r'},  .caption = "r",       .spoken = "r",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'s'},  .caption = "s",       .spoken = "s",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'t'},  .caption = "t",       .spoken = "t",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'u'},  .caption = "u",       .spoken = "u",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'v'},  .caption = "v",       .spoken = "v",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'w'},  .caption = "w",       .spoken = "w",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'x'},  .caption = "x",       .spoken = "x",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'y'},  .caption = "y",       .spoken = "y",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'z'},  .caption = "z",       .spoken = "z",                                                  .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'{'},  .caption = "{",       .spoken = "左大括号",                                           .sets = AllCharacters},
    {.code = TargetCode{'|'},  .caption = "|",       .spoken = "竖线",                                               .sets = AllCharacters},
    {.code = TargetCode{'}'},  .caption = "}",       .spoken = "右大括号",                                           .sets = AllCharacters},
    {.code = TargetCode{'~'},  .caption = "~",       .spoken = "波浪线",                                             .sets = AllCharacters},
}));
// clang-format on

constexpr int kCodeLimit = 127; // every target code is below this

// Checks at compile time that every code lies in [0, kCodeLimit) and that each is strictly greater
// than the one before, so out-of-order rows and duplicate codes both fail. Example: putting 'a'
// before 'A' makes 97 precede 65 and returns false.
constexpr bool ascendingBelowLimit()
{
    // Every row is range-checked; each row after the first is also compared with its predecessor.
    for (std::size_t i = 0; i < kTargets.size(); ++i) {
        // The strict comparison rejects a repeated code as well as a descending one; the first row
        // has no predecessor, hence the i > 0 guard.
        if (number(kTargets[i].code) < 0 || number(kTargets[i].code) >= kCodeLimit ||
            (i > 0 && number(kTargets[i - 1].code) >= number(kTargets[i].code))) {
            return false;
        }
    }
    // Reached only after every row has passed both tests.
    return true;
}
// Compilation stops if a row is added out of order, twice, or with a code of 127 or above;
// rowByCode and findTarget index by code on this guarantee. Unique codes below 127 also mean at
// most 127 rows, so every row index fits the signed char that rowByCode stores.
static_assert(ascendingBelowLimit(), "target rows must be in ascending code order, below 127");

// Row position by code, -1 for a code without a row.
constexpr std::array<signed char, kCodeLimit> rowByCode()
{
    // Holds one entry per possible code from 0 to 126; the entries are value-initialised and then
    // set to -1, so codes with no row read as absent.
    std::array<signed char, kCodeLimit> rows{};
    rows.fill(-1);
    for (std::size_t i = 0; i < kTargets.size(); ++i) {
        // The last write for a code would win, but the assert above rules out duplicates, so each
        // code with a row names exactly one row. Example: the row for 'A' lands at entry 65, while
        // entries such as 9 or 14 stay -1.
        rows[static_cast<std::size_t>(number(kTargets[i].code))] = static_cast<signed char>(i);
    }
    // Returned by value into kRowByCode, a table of 127 bytes.
    return rows;
}
// Built once at compile time, so findTarget reads it without any search.
constexpr std::array kRowByCode = rowByCode();

} // namespace

std::span<const Target> targets()
{
    // The span views the static table, so it stays valid for the whole program and lists rows in
    // ascending code order; styleSet and drawableCodes rely on that order for their ascending
    // results.
    return kTargets;
}

// Finds a code in constant time through kRowByCode rather than by searching kTargets.
const Target* findTarget(TargetCode code)
{
    // Any int code is accepted: negative codes, codes of 127 and up, and codes without a row all
    // give nullptr. Example: code 65 finds the 'A' row, while code 9 gives nullptr.
    const int n = number(code);
    // The bounds tests come first, so short-circuiting keeps kRowByCode from being read out of
    // range.
    if (n < 0 || n >= kCodeLimit || kRowByCode[static_cast<std::size_t>(n)] < 0) {
        return nullptr;
    }
    // The pointer refers into the static table and never dangles; callers must still check it for
    // nullptr.
    return &kTargets[static_cast<std::size_t>(kRowByCode[static_cast<std::size_t>(n)])];
}

KeyCap keyCapOfTarget(TargetCode code)
{
    const Target* target = findTarget(code);
    // A code without a row lights no key.
    if (target == nullptr) {
        return kNoCap;
    }
    // A cap named in the row takes precedence, such as KeyCap{48} for '0' or KeyCap{13} for 回车.
    if (target->lights != kNoCap) {
        return target->lights;
    }
    // Otherwise the cap is that of the key withKeys assigned the row, such as the key that types
    // '!'; it is kNoCap when keyOfCode finds no record.
    const Key* key = keyOfCode(target->key);
    return key != nullptr ? key->cap : kNoCap;
}

} // namespace kelvane

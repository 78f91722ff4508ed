#include "engine/targets.h"

#include <array>
#include <cstddef>

namespace kelvane {
namespace {

using enum CharacterSet;

// One row per target, in ascending code order.
// clang-format off
constexpr auto kTargets = std::to_array<Target>({
    {.code = TargetCode{8},    .caption = "退格",    .spoken = "退格",      .longName = true, .key = KeyCode{8},                  .lights = 8,   .sets = OtherKeys},
    {.code = TargetCode{13},   .caption = "回车",    .spoken = "回车",      .longName = true, .key = KeyCode{13},                 .lights = 13,  .sets = OtherKeys},
    {.code = TargetCode{16},   .caption = "左Shift", .spoken = "左Shift",   .longName = true, .key = KeyCode{16},                 .lights = 16,  .sets = OtherKeys},
    {.code = TargetCode{17},   .caption = "左Ctrl",  .spoken = "左Ctrl",    .longName = true, .key = KeyCode{17},                 .lights = 17,  .sets = OtherKeys},
    {.code = TargetCode{18},   .caption = "左Alt",   .spoken = "左Alt",     .longName = true, .key = KeyCode{18},                 .lights = 18,  .sets = OtherKeys},
    {.code = TargetCode{20},   .caption = "Caps",    .spoken = "Caps Lock", .longName = true, .key = KeyCode{20},                 .lights = 20,  .sets = OtherKeys},
    {.code = TargetCode{26},   .caption = "右Shift", .spoken = "右Shift",   .longName = true, .key = KeyCode{16},                 .lights = 26,  .sets = OtherKeys},
    {.code = TargetCode{27},   .caption = "右Ctrl",  .spoken = "右Ctrl",    .longName = true, .key = KeyCode{17},                 .lights = 27,  .sets = OtherKeys},
    {.code = TargetCode{28},   .caption = "右Alt",   .spoken = "右Alt",     .longName = true, .key = KeyCode{18},                 .lights = 28,  .sets = OtherKeys},
    {.code = TargetCode{32},   .caption = "空格",    .spoken = "空格",                        .key = KeyCode{32},                 .lights = 32,  .sets = OtherKeys},
    {.code = TargetCode{'!'},  .caption = "!",       .spoken = "感叹号",                      .key = KeyCode{'1'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'"'},  .caption = "\"",      .spoken = "双引号",                      .key = KeyCode{222}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'#'},  .caption = "#",       .spoken = "井号",                        .key = KeyCode{'3'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'$'},  .caption = "$",       .spoken = "美元",                        .key = KeyCode{'4'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'%'},  .caption = "%",       .spoken = "百分号",                      .key = KeyCode{'5'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'&'},  .caption = "＆",      .spoken = "and",                         .key = KeyCode{'7'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'\''}, .caption = "＇",      .spoken = "撇号",                        .key = KeyCode{222},                .lights = 222, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'('},  .caption = "(",       .spoken = "左小括号",                    .key = KeyCode{'9'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{')'},  .caption = ")",       .spoken = "右小括号",                    .key = KeyCode{'0'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'*'},  .caption = "*",       .spoken = "星号",                        .key = KeyCode{'8'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'+'},  .caption = "+",       .spoken = "加号",                        .key = KeyCode{187}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{','},  .caption = ",",       .spoken = "逗号",                        .key = KeyCode{188},                .lights = 188, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'-'},  .caption = "-",       .spoken = "减号",                        .key = KeyCode{189},                .lights = 189, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'.'},  .caption = ".",       .spoken = "句号",                        .key = KeyCode{190},                .lights = 190, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'/'},  .caption = "/",       .spoken = "斜线",                        .key = KeyCode{191},                .lights = 191, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'0'},  .caption = "0.",      .spoken = "0",                           .key = KeyCode{'0'},                .lights = 48,  .sets = Digits | AllCharacters},
    {.code = TargetCode{'1'},  .caption = "1.",      .spoken = "1",                           .key = KeyCode{'1'},                .lights = 49,  .sets = Digits | AllCharacters},
    {.code = TargetCode{'2'},  .caption = "2.",      .spoken = "2",                           .key = KeyCode{'2'},                .lights = 50,  .sets = Digits | AllCharacters},
    {.code = TargetCode{'3'},  .caption = "3.",      .spoken = "3",                           .key = KeyCode{'3'},                .lights = 51,  .sets = Digits | AllCharacters},
    {.code = TargetCode{'4'},  .caption = "4.",      .spoken = "4",                           .key = KeyCode{'4'},                .lights = 52,  .sets = Digits | AllCharacters},
    {.code = TargetCode{'5'},  .caption = "5.",      .spoken = "5",                           .key = KeyCode{'5'},                .lights = 53,  .sets = Digits | AllCharacters},
    {.code = TargetCode{'6'},  .caption = "6.",      .spoken = "6",                           .key = KeyCode{'6'},                .lights = 54,  .sets = Digits | AllCharacters},
    {.code = TargetCode{'7'},  .caption = "7.",      .spoken = "7",                           .key = KeyCode{'7'},                .lights = 55,  .sets = Digits | AllCharacters},
    {.code = TargetCode{'8'},  .caption = "8.",      .spoken = "8",                           .key = KeyCode{'8'},                .lights = 56,  .sets = Digits | AllCharacters},
    {.code = TargetCode{'9'},  .caption = "9.",      .spoken = "9",                           .key = KeyCode{'9'},                .lights = 57,  .sets = Digits | AllCharacters},
    {.code = TargetCode{':'},  .caption = ":",       .spoken = "冒号",                        .key = KeyCode{186}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{';'},  .caption = ";",       .spoken = "分号",                        .key = KeyCode{186},                .lights = 186, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'<'},  .caption = "<",       .spoken = "小于号",                      .key = KeyCode{188}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'='},  .caption = "=",       .spoken = "等于号",                      .key = KeyCode{187},                .lights = 187, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'>'},  .caption = ">",       .spoken = "大于号",                      .key = KeyCode{190}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'?'},  .caption = "?",       .spoken = "问号",                        .key = KeyCode{191}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'@'},  .caption = "@",       .spoken = "at",                          .key = KeyCode{'2'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'A'},  .caption = "A",       .spoken = "a",                           .key = KeyCode{'A'}, .shift = true, .lights = 65,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'B'},  .caption = "B",       .spoken = "b",                           .key = KeyCode{'B'}, .shift = true, .lights = 66,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'C'},  .caption = "C",       .spoken = "c",                           .key = KeyCode{'C'}, .shift = true, .lights = 67,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'D'},  .caption = "D",       .spoken = "d",                           .key = KeyCode{'D'}, .shift = true, .lights = 68,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'E'},  .caption = "E",       .spoken = "e",                           .key = KeyCode{'E'}, .shift = true, .lights = 69,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'F'},  .caption = "F",       .spoken = "f",                           .key = KeyCode{'F'}, .shift = true, .lights = 70,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'G'},  .caption = "G",       .spoken = "g",                           .key = KeyCode{'G'}, .shift = true, .lights = 71,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'H'},  .caption = "H",       .spoken = "h",                           .key = KeyCode{'H'}, .shift = true, .lights = 72,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'I'},  .caption = "I",       .spoken = "i",                           .key = KeyCode{'I'}, .shift = true, .lights = 73,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'J'},  .caption = "J",       .spoken = "j",                           .key = KeyCode{'J'}, .shift = true, .lights = 74,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'K'},  .caption = "K",       .spoken = "k",                           .key = KeyCode{'K'}, .shift = true, .lights = 75,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'L'},  .caption = "L",       .spoken = "l",                           .key = KeyCode{'L'}, .shift = true, .lights = 76,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'M'},  .caption = "M",       .spoken = "m",                           .key = KeyCode{'M'}, .shift = true, .lights = 77,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'N'},  .caption = "N",       .spoken = "n",                           .key = KeyCode{'N'}, .shift = true, .lights = 78,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'O'},  .caption = "O",       .spoken = "o",                           .key = KeyCode{'O'}, .shift = true, .lights = 79,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'P'},  .caption = "P",       .spoken = "p",                           .key = KeyCode{'P'}, .shift = true, .lights = 80,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'Q'},  .caption = "Q",       .spoken = "q",                           .key = KeyCode{'Q'}, .shift = true, .lights = 81,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'R'},  .caption = "R",       .spoken = "r",                           .key = KeyCode{'R'}, .shift = true, .lights = 82,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'S'},  .caption = "S",       .spoken = "s",                           .key = KeyCode{'S'}, .shift = true, .lights = 83,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'T'},  .caption = "T",       .spoken = "t",                           .key = KeyCode{'T'}, .shift = true, .lights = 84,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'U'},  .caption = "U",       .spoken = "u",                           .key = KeyCode{'U'}, .shift = true, .lights = 85,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'V'},  .caption = "V",       .spoken = "v",                           .key = KeyCode{'V'}, .shift = true, .lights = 86,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'W'},  .caption = "W",       .spoken = "w",                           .key = KeyCode{'W'}, .shift = true, .lights = 87,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'X'},  .caption = "X",       .spoken = "x",                           .key = KeyCode{'X'}, .shift = true, .lights = 88,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'Y'},  .caption = "Y",       .spoken = "y",                           .key = KeyCode{'Y'}, .shift = true, .lights = 89,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'Z'},  .caption = "Z",       .spoken = "z",                           .key = KeyCode{'Z'}, .shift = true, .lights = 90,  .sets = Capitals | AllCharacters},
    {.code = TargetCode{'['},  .caption = "[",       .spoken = "左中括号",                    .key = KeyCode{219},                .lights = 219, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'\\'}, .caption = "\\",      .spoken = "反斜线",                      .key = KeyCode{220},                .lights = 220, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{']'},  .caption = "]",       .spoken = "右中括号",                    .key = KeyCode{221},                .lights = 221, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'^'},  .caption = "^",       .spoken = "乘方",                        .key = KeyCode{'6'}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'_'},  .caption = "—",       .spoken = "下划线",                      .key = KeyCode{189}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'`'},  .caption = "`",       .spoken = "捺点",                        .key = KeyCode{192},                .lights = 192, .sets = OtherKeys | AllCharacters},
    {.code = TargetCode{'a'},  .caption = "a",       .spoken = "a",                           .key = KeyCode{'A'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'b'},  .caption = "b",       .spoken = "b",                           .key = KeyCode{'B'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'c'},  .caption = "c",       .spoken = "c",                           .key = KeyCode{'C'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'d'},  .caption = "d",       .spoken = "d",                           .key = KeyCode{'D'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'e'},  .caption = "e",       .spoken = "e",                           .key = KeyCode{'E'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'f'},  .caption = "f",       .spoken = "f",                           .key = KeyCode{'F'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'g'},  .caption = "g",       .spoken = "g",                           .key = KeyCode{'G'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'h'},  .caption = "h",       .spoken = "h",                           .key = KeyCode{'H'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'i'},  .caption = "i",       .spoken = "i",                           .key = KeyCode{'I'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'j'},  .caption = "j",       .spoken = "j",                           .key = KeyCode{'J'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'k'},  .caption = "k",       .spoken = "k",                           .key = KeyCode{'K'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'l'},  .caption = "l",       .spoken = "l",                           .key = KeyCode{'L'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'m'},  .caption = "m",       .spoken = "m",                           .key = KeyCode{'M'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'n'},  .caption = "n",       .spoken = "n",                           .key = KeyCode{'N'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'o'},  .caption = "o",       .spoken = "o",                           .key = KeyCode{'O'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'p'},  .caption = "p",       .spoken = "p",                           .key = KeyCode{'P'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'q'},  .caption = "q",       .spoken = "q",                           .key = KeyCode{'Q'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'r'},  .caption = "r",       .spoken = "r",                           .key = KeyCode{'R'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'s'},  .caption = "s",       .spoken = "s",                           .key = KeyCode{'S'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'t'},  .caption = "t",       .spoken = "t",                           .key = KeyCode{'T'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'u'},  .caption = "u",       .spoken = "u",                           .key = KeyCode{'U'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'v'},  .caption = "v",       .spoken = "v",                           .key = KeyCode{'V'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'w'},  .caption = "w",       .spoken = "w",                           .key = KeyCode{'W'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'x'},  .caption = "x",       .spoken = "x",                           .key = KeyCode{'X'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'y'},  .caption = "y",       .spoken = "y",                           .key = KeyCode{'Y'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'z'},  .caption = "z",       .spoken = "z",                           .key = KeyCode{'Z'},                               .sets = SmallLetters | AllCharacters},
    {.code = TargetCode{'{'},  .caption = "{",       .spoken = "左大括号",                    .key = KeyCode{219}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'|'},  .caption = "|",       .spoken = "竖线",                        .key = KeyCode{220}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'}'},  .caption = "}",       .spoken = "右大括号",                    .key = KeyCode{221}, .shift = true,                .sets = AllCharacters},
    {.code = TargetCode{'~'},  .caption = "~",       .spoken = "波浪线",                      .key = KeyCode{192}, .shift = true,                .sets = AllCharacters},
});
// clang-format on

constexpr int kCodeLimit = 127; // every target code is below this

constexpr bool ascendingBelowLimit()
{
    for (std::size_t i = 0; i < kTargets.size(); ++i) {
        if (number(kTargets[i].code) < 0 || number(kTargets[i].code) >= kCodeLimit ||
            (i > 0 && number(kTargets[i - 1].code) >= number(kTargets[i].code))) {
            return false;
        }
    }
    return true;
}
static_assert(ascendingBelowLimit(), "target rows must be in ascending code order, below 127");

// Row position by code, -1 for a code without a row.
constexpr std::array<signed char, kCodeLimit> rowByCode()
{
    std::array<signed char, kCodeLimit> rows{};
    rows.fill(-1);
    for (std::size_t i = 0; i < kTargets.size(); ++i) {
        rows[static_cast<std::size_t>(number(kTargets[i].code))] = static_cast<signed char>(i);
    }
    return rows;
}
constexpr std::array kRowByCode = rowByCode();

} // namespace

std::span<const Target> targets()
{
    return kTargets;
}

const Target* findTarget(TargetCode code)
{
    const int n = number(code);
    if (n < 0 || n >= kCodeLimit || kRowByCode[static_cast<std::size_t>(n)] < 0) {
        return nullptr;
    }
    return &kTargets[static_cast<std::size_t>(kRowByCode[static_cast<std::size_t>(n)])];
}

} // namespace kelvane

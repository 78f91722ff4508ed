#pragma once
// How the program reads numbers back from captions and typed text, and how it
// writes them: leading-number reading, half-to-even rounding and the
// sign-blank format used by the statistics panel and the settings file.

#include <string>
#include <string_view>

namespace kelvane {

// Skips leading blanks and reads the longest leading decimal number
// ("  3" -> 3, " 10.5" -> 10.5, "12abc" -> 12); text without one reads as 0.
double leadingNumber(std::string_view text);

// Like leadingNumber, but also accepts an exponent ("1e3" -> 1000) and the
// "&H" / "&O" prefixes for hexadecimal and octal ("&H10" -> 16). Used for
// what the user types.
double typedNumber(std::string_view text);

// Nearest whole number, halves to even: 12.5 -> 12, 13.5 -> 14.
double roundHalfEven(double value);

// A number as plain decimal text with a blank in place of the plus sign:
// 12 -> " 12", 10.5 -> " 10.5", -3 -> "-3".
std::string withSignBlank(double value);

// A whole number with at least `digits` digits: (7, 2) -> "07".
std::string zeroPadded(long long value, int digits);

} // namespace kelvane

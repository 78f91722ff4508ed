/*
 * Reads numbers from the front of text and formats numbers for display. Leading blanks are
 * skipped, then one decimal number is copied character by character into a plain string and
 * converted with std::from_chars. Typed text may instead carry a hexadecimal or octal prefix,
 * which is read digit by digit. Text with no number, or a number out of double range, reads as 0
 * rather than failing.
 */
#include "engine/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace kelvane {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view skipBlanks(std::string_view text)
{
    // Only spaces and tabs are skipped; a newline ends the skipping.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// Reads [sign] digits [. digits] [exponent] from the front of `text` and
// returns its value; `withExponent` decides whether "e12" / "d12" is taken.
double readDecimal(std::string_view text, bool withExponent)
{
    // Only the accepted characters are copied, so reading stops at the first one that does not
    // fit: "12abc" yields "12".
    std::string number;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        number += text[i++];
    }
    bool hasDigits = false;
    while (i < text.size() && isDigit(text[i])) {
        number += text[i++];
        hasDigits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i])) {
            number += text[i++];
            hasDigits = true;
        }
    }
    // A sign or point with no digit, such as "-" or ".", reads as 0.
    if (!hasDigits) {
        return 0;
    }
    // A "d" marker is rewritten as "e" for from_chars, so "1d3" reads 1000. A marker with no
    // digits after it, as in "5e", is dropped and reads as 5.
    if (withExponent && i < text.size() &&
        (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            exponent += text[j++];
        }
        bool hasExponentDigits = false;
        while (j < text.size() && isDigit(text[j])) {
            exponent += text[j++];
            hasExponentDigits = true;
        }
        if (hasExponentDigits) {
            number += exponent;
        }
    }
    // from_chars ignores the locale, so "10.5" reads the same everywhere.
    const char* first = number.c_str();
    if (*first == '+') {
        ++first; // from_chars takes no plus sign
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, number.c_str() + number.size(), value);
    if (error != std::errc{} || !std::isfinite(value)) {
        return 0; // out of range: treat as no number rather than infinity
    }
    return value;
}

// Digits accumulate left to right and stop at the first one outside the radix: "1G" in hexadecimal
// reads 1, "78" in octal reads 7, and no digits read 0.
double readRadix(std::string_view digits, int radix)
{
    double value = 0;
    for (char c : digits) {
        int digit = -1;
        if (isDigit(c)) {
            digit = c - '0';
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0 || digit >= radix) {
            break;
        }
        value = value * radix + digit;
        if (value > 1e18) {
            break; // far beyond any range the program accepts
        }
    }
    return value;
}

} // namespace

double leadingNumber(std::string_view text)
{
    return readDecimal(skipBlanks(text), false);
}

double typedNumber(std::string_view text)
{
    text = skipBlanks(text);
    // "&H" alone reads 0, and other text starting with '&' falls through to the decimal reader,
    // which finds no digits.
    if (text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'H' || text[1] == 'h') {
            return readRadix(text.substr(2), 16);
        }
        if (text[1] == 'O' || text[1] == 'o') {
            return readRadix(text.substr(2), 8);
        }
    }
    return readDecimal(text, true);
}

double roundHalfEven(double value)
{
    // floor makes negatives round alike: -2.5 has below -3 and rest 0.5, and -3 is odd, so -2
    // results.
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5) {
        return below + 1;
    }
    if (rest < 0.5) {
        return below;
    }
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::string withSignBlank(double value)
{
    char buffer[64];
    // Negative zero is written as 0.0, since the sign test below is false for it and "-0" would
    // otherwise get a leading blank.
    std::snprintf(buffer, sizeof buffer, "%.15g", value == 0 ? 0.0 : value);
    std::string text = buffer;
    return value < 0 ? text : " " + text;
}

std::string zeroPadded(long long value, int digits)
{
    // Negated as unsigned: the most negative long long has no positive twin.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    std::string text = std::to_string(magnitude);
    if (static_cast<int>(text.size()) < digits) {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    // (-7, 2) gives "-07": the padding counts digits only, and the sign goes in front.
    return value < 0 ? "-" + text : text;
}

} // namespace kelvane

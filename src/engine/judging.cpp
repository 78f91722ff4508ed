#include "engine/judging.h"

#include "engine/stylesets.h"

namespace kelvane {
namespace {

// Key of an unshifted symbol on a US keyboard.
int symbolKey(int code)
{
    switch (code) {
    case '`':
        return 192;
    case '-':
        return 189;
    case '=':
        return 187;
    case '\\':
        return 220;
    case '[':
        return 219;
    case ']':
        return 221;
    case ';':
        return 186;
    case '\'':
        return 222;
    case ',':
        return 188;
    case '.':
        return 190;
    case '/':
        return 191;
    default:
        return 0;
    }
}

struct Stroke {
    int key;
    bool shift;
};

// The key and Shift state that type a printable character (33..126).
Stroke strokeFor(int code)
{
    if (code >= '0' && code <= '9') {
        return {code, false};
    }
    if (code >= 'A' && code <= 'Z') {
        return {code, true};
    }
    if (code >= 'a' && code <= 'z') {
        return {code - 32, false};
    }
    if (const int key = symbolKey(code)) {
        return {key, false};
    }
    switch (code) {
    case '!':
        return {'1', true};
    case '@':
        return {'2', true};
    case '#':
        return {'3', true};
    case '$':
        return {'4', true};
    case '%':
        return {'5', true};
    case '^':
        return {'6', true};
    case '&':
        return {'7', true};
    case '*':
        return {'8', true};
    case '(':
        return {'9', true};
    case ')':
        return {'0', true};
    case '"':
        return {222, true};
    case ':':
        return {186, true};
    case '<':
        return {188, true};
    case '>':
        return {190, true};
    case '?':
        return {191, true};
    case '+':
        return {187, true};
    case '_':
        return {189, true};
    case '{':
        return {219, true};
    case '|':
        return {220, true};
    case '}':
        return {221, true};
    case '~':
        return {192, true};
    default:
        return {0, false};
    }
}

} // namespace

bool isIgnoredPress(int style, int keyCode)
{
    return style == kAllCharactersStyle && (keyCode == kKeyShift || keyCode == kKeyCapsLock);
}

int expectedKey(int targetCode)
{
    if ((targetCode >= 48 && targetCode <= 57) || (targetCode >= 65 && targetCode <= 90)) {
        return targetCode;
    }
    if (targetCode >= 97 && targetCode <= 122) {
        return targetCode - 32;
    }
    switch (targetCode) {
    case 8:
    case 13:
    case 16:
    case 17:
    case 18:
    case 20:
    case 32:
        return targetCode;
    case 26:
    case 27:
    case 28:
        return targetCode - 10;
    default:
        return symbolKey(targetCode);
    }
}

bool isCorrectPress(int style, int targetCode, int keyCode, int modifiers)
{
    if (style == kAllCharactersStyle) {
        if (targetCode < 33 || targetCode > 126) {
            return false;
        }
        const Stroke stroke = strokeFor(targetCode);
        return stroke.key != 0 && keyCode == stroke.key &&
               modifiers == (stroke.shift ? ShiftBit : 0);
    }
    const int key = expectedKey(targetCode);
    return key != 0 && keyCode == key;
}

} // namespace kelvane

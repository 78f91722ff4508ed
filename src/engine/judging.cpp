#include "engine/judging.h"

#include "engine/stylesets.h"
#include "platform/uslayout.h"

namespace kelvane {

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
        return usPunctuationKey(targetCode);
    }
}

bool isCorrectPress(int style, int targetCode, int keyCode, int modifiers)
{
    if (style == kAllCharactersStyle) {
        if (targetCode < 33 || targetCode > 126) {
            return false;
        }
        const UsStroke stroke = usStroke(targetCode);
        return stroke.keyCode != 0 && keyCode == stroke.keyCode &&
               modifiers == (stroke.shift ? ShiftBit : 0);
    }
    const int key = expectedKey(targetCode);
    return key != 0 && keyCode == key;
}

} // namespace kelvane

#include "keyboard/fingers.h"

#include "engine/targets.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace kelvane {
namespace {

constexpr int kCodeCount = 127;

// Target codes per finger, in the order they are taught.
constexpr std::array<std::initializer_list<int>, kFingerCount> kFingerRows{{
    // left little: ~ ` ! 1 Q q A a Z z, Caps Lock, left Shift, Ctrl, Alt
    {126, 96, 33, 49, 81, 113, 65, 97, 90, 122, 20, 16, 17, 18},
    // left ring: @ 2 W w S s X x
    {64, 50, 87, 119, 83, 115, 88, 120},
    // left middle: # 3 E e D d C c
    {35, 51, 69, 101, 68, 100, 67, 99},
    // left index: $ 4 R F V % 5 T G B r t f g v b
    {36, 52, 82, 70, 86, 37, 53, 84, 71, 66, 114, 116, 102, 103, 118, 98},
    // right index: ^ 6 Y H N & 7 U J M y u h j m n
    {94, 54, 89, 72, 78, 38, 55, 85, 74, 77, 121, 117, 104, 106, 109, 110},
    // right middle: * 8 I K < , i k
    {42, 56, 73, 75, 60, 44, 105, 107},
    // right ring: ( 9 O L > . o l
    {40, 57, 79, 76, 62, 46, 111, 108},
    // right little: ) 0 P p : ; ? / - _ { [ " ' + = } ] | \, Backspace,
    // Enter, right Shift, Ctrl, Alt
    {41, 48, 80, 112, 58, 59,  63, 47, 45, 95, 123, 91, 34,
     39, 43, 61, 125, 93, 124, 92, 8,  13, 26, 27,  28},
}};

constexpr std::array<std::int8_t, kCodeCount> fingerByCode()
{
    std::array<std::int8_t, kCodeCount> table{};
    table.fill(-1);
    for (int finger = 0; finger < kFingerCount; ++finger) {
        for (int code : kFingerRows[finger]) {
            table[code] = static_cast<std::int8_t>(finger);
        }
    }
    return table;
}

constexpr std::array kFingerByCode = fingerByCode();

constexpr bool eachCodeHasOneFinger()
{
    int listed = 0;
    for (const auto& row : kFingerRows) {
        listed += static_cast<int>(row.size());
    }
    int mapped = 0;
    for (std::int8_t finger : kFingerByCode) {
        mapped += finger >= 0 ? 1 : 0;
    }
    return listed == mapped;
}
static_assert(eachCodeHasOneFinger(), "a target code is listed for two fingers");

} // namespace

int fingerForTarget(TargetCode code)
{
    const int n = number(code);
    return n >= 0 && n < kCodeCount ? kFingerByCode[static_cast<std::size_t>(n)] : -1;
}

bool isShiftedCharacter(TargetCode code)
{
    const Target* target = findTarget(code);
    return target != nullptr && target->shift;
}

} // namespace kelvane

// Key events come from the platform: whatever key, modifier and native values
// an event carries, the engine gets a key code of one byte and the three
// modifier bits.

#include "check.h"
#include "platform/keymapping.h"

#include <Qt>
#include <cstddef>
#include <cstdint>

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int key = input.ConsumeIntegral<int>();
    const quint32 modifiers = input.ConsumeIntegral<quint32>();
    const quint32 native = input.ConsumeIntegral<quint32>();

    const kelvane::KeyPress press = kelvane::keyPressFromQt(key, modifiers, native);
    FUZZ_CHECK(number(press.keyCode) >= 0 && number(press.keyCode) <= 255);
    FUZZ_CHECK(press.modifiers >= 0 && press.modifiers <= 7);

    // A held modifier always shows in the bits.
    FUZZ_CHECK(!(modifiers & Qt::ShiftModifier) || (press.modifiers & 1) != 0);
    FUZZ_CHECK(!(modifiers & Qt::ControlModifier) || (press.modifiers & 2) != 0);
    FUZZ_CHECK(!(modifiers & Qt::AltModifier) || (press.modifiers & 4) != 0);
    // Same event, same press.
    FUZZ_CHECK(kelvane::keyPressFromQt(key, modifiers, native) == press);
    return 0;
}

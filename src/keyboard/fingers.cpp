#include "keyboard/fingers.h"

#include "engine/targets.h"
#include "platform/keys.h"

namespace kelvane {

int fingerForTarget(TargetCode code)
{
    // The finger of the key it is typed on.
    const Key* key = keyOfCap(keyCapOfTarget(code));
    return key != nullptr ? key->finger : -1;
}

bool isShiftedCharacter(TargetCode code)
{
    const Target* target = findTarget(code);
    return target != nullptr && target->shift;
}

} // namespace kelvane

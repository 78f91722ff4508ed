/*
 * Names a mnemonic's recording by the first three bytes of its entry, the ASCII zone, position and
 * key, such as "11G".
 */
#include "chinese/mnemonics.h"

namespace kelvane {

std::string_view mnemonicSoundName(std::string_view entry)
{
    return entry.substr(0, 3);
}

} // namespace kelvane

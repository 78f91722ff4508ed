// The module kelvane-sound: SDL2_mixer and everything it pulls in, opened by
// the program once its window is on screen.
#include "audio/sdlaudio.h"

extern "C" Q_DECL_EXPORT kelvane::SoundBackend* kelvane_open_sound()
{
    return new kelvane::SdlAudio();
}

#pragma once
// What the run-time module kelvane-sound hands the program: the four sound
// channels.

#include "platform/mp3play.h"
#include "platform/services.h"

namespace kelvane {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Mp3Play1..Mp3Play4; a silent channel for any other index.
    virtual Mp3Play& channel(int index) = 0;
    // The back end is made on a thread of its own (opening the sound device
    // may wait on system services); this is called once it is handed to the
    // window's thread, to start what runs by the window's event loop.
    virtual void startOnWindowThread() {}
};

// The module's entry point, found by this name. It returns a new object
// that the caller owns; it may be called on any thread.
inline constexpr char kOpenSoundSymbol[] = "kelvane_open_sound";
using OpenSound = SoundBackend* (*)();

} // namespace kelvane

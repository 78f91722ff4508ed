#pragma once
// What the two run-time modules hand the program: the four sound channels
// (module kelvane-sound) and the connection check (module kelvane-network).

#include "platform/mp3play.h"
#include "platform/services.h"

namespace kelvane {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Mp3Play1..Mp3Play4; a silent channel for any other index.
    virtual Mp3Play& channel(int index) = 0;
};

// The modules' entry points, found by these names. Each returns a new
// object that the caller owns.
inline constexpr char kOpenSoundSymbol[] = "kelvane_open_sound";
inline constexpr char kOpenConnectivitySymbol[] = "kelvane_open_connectivity";
using OpenSound = SoundBackend* (*)();
using OpenConnectivity = Connectivity* (*)();

} // namespace kelvane

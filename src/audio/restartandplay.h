#pragma once

#include "platform/clock.h"
#include "platform/mp3play.h"

namespace kelvane {

// How every sound starts: stop the channel, wait until it is idle (at most
// half a second, letting window events run meanwhile), open the file and play
// it if it opened. A missing or broken file only means silence.
void restartAndPlay(Mp3Play& channel, const QString& path, const Clock& clock);

// The same without the stop: waits for the channel, opens and plays.
void waitOpenAndPlay(Mp3Play& channel, const QString& path, const Clock& clock);

} // namespace kelvane

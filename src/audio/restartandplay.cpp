/*
 * Starts sounds by polling the channel's state against the caller's clock, running window events
 * in slices of up to 10 ms until it idles.
 */
#include "audio/restartandplay.h"

#include <QCoreApplication>
#include <cmath>

namespace kelvane {

void restartAndPlay(Mp3Play& channel, const QString& path, const Clock& clock)
{
    channel.stop();
    waitOpenAndPlay(channel, path, clock);
}

void waitOpenAndPlay(Mp3Play& channel, const QString& path, const Clock& clock)
{
    constexpr double kMaxWait = 0.5;
    const double start = clock.now();
    // abs() also ends the wait if the clock steps backwards.
    while (channel.state() != 0 && std::abs(clock.now() - start) <= kMaxWait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (channel.open(path) == 0) {
        channel.play();
    }
}

} // namespace kelvane

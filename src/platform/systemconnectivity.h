#pragma once
// The connection state as the system knows it, without Qt Network: the
// network service's own state over the system bus where that service runs,
// else the addresses of the interfaces.

#include "platform/clock.h"
#include "platform/services.h"

#include <optional>

struct ifaddrs;

namespace kelvane {

// The answer for a state of the system's network service (its `State`
// property): connected to the site or beyond counts as online, connected
// to the local link only or not at all as offline; a state that says
// nothing (unknown, asleep, connecting) gives no answer.
std::optional<bool> onlineFromServiceState(unsigned state);

// An interface that is up, running and not the loopback, with an address
// beyond its own link, counts as a connection. (Every interface that is up
// gets an IPv6 link-local address by itself.)
bool hasRoutableAddress(const ifaddrs* interfaces);
// The same asked of the system's interfaces now (getifaddrs); false where
// they cannot be read.
bool interfacesOnline();

// Asks the network service when it runs, else reads the interfaces
// (getifaddrs). Blocking calls: made on a thread of their own.
//
// Where the system bus cannot be reached (none runs, or it does not answer
// in time) the interfaces answer, and the bus is tried again only after
// kBusRetrySeconds: asked every second, connecting every time cost an idle
// window as much CPU as the rest of it. A bus once reached is kept.
class SystemConnectivity final : public Connectivity {
public:
    static constexpr double kBusRetrySeconds = 60.0;

    SystemConnectivity() : m_clock(m_steadyClock) {}
    explicit SystemConnectivity(const Clock& clock) : m_clock(clock) {}
    SystemConnectivity(const SystemConnectivity&) = delete;
    SystemConnectivity& operator=(const SystemConnectivity&) = delete;

    bool isOnline() override;

private:
    std::optional<unsigned> networkServiceState();

    SteadyClock m_steadyClock;
    const Clock& m_clock;
    // When the bus may be tried again after failing to reach it.
    std::optional<double> m_nextBusTry;
};

} // namespace kelvane

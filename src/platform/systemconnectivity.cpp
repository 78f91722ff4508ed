#include "platform/systemconnectivity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>
#include <cstring>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace kelvane {
namespace {

bool routable(const sockaddr* address)
{
    if (address == nullptr) {
        return false;
    }
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t ip = ntohl(in->sin_addr.s_addr);
        const bool unspecified = ip == 0;
        const bool loopback = (ip >> 24) == 127;
        const bool linkLocal = (ip >> 16) == 0xa9fe; // 169.254/16
        return !unspecified && !loopback && !linkLocal;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&ip)) {
            sockaddr_in mapped{};
            mapped.sin_family = AF_INET;
            std::memcpy(&mapped.sin_addr, ip.s6_addr + 12, 4);
            return routable(reinterpret_cast<const sockaddr*>(&mapped));
        }
        return !IN6_IS_ADDR_UNSPECIFIED(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip) &&
               !IN6_IS_ADDR_LINKLOCAL(&ip);
    }
    return false; // a link-layer entry, no address
}

// How long one question to the bus may take before the check gives up.
constexpr int kBusReplyMs = 3000;

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kConnectionName = QStringLiteral("kelvane-connection-check");

QDBusMessage askBus(const QDBusConnection& bus, const QString& service, const QString& path,
                    const QString& interface, const QString& method,
                    const QList<QVariant>& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, kBusReplyMs);
}

bool isReply(const QDBusMessage& message)
{
    return message.type() == QDBusMessage::ReplyMessage && !message.arguments().isEmpty();
}

// The connection to the system bus made before, while it holds.
std::optional<QDBusConnection> keptSystemBus()
{
    const QDBusConnection kept(kConnectionName);
    if (kept.isConnected()) {
        return kept;
    }
    return std::nullopt;
}

// The system bus, connected to as a peer and then introduced to it (the
// bus's Hello) by a call that gives up in time. Not through the toolkit's
// systemBus(): that has the bus library connect and introduce itself, which
// holds a lock of the whole library until the bus answers, and waits for
// ever on a bus that takes the connection and never answers; the sound
// library takes the same lock as it starts, and the window would wait with it.
std::optional<QDBusConnection> connectSystemBus()
{
    QDBusConnection::disconnectFromPeer(kConnectionName);
    QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty()) {
        address = QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");
    }
    QDBusConnection bus = QDBusConnection::connectToPeer(address, kConnectionName);
    if (bus.isConnected() &&
        isReply(askBus(bus, kBusService, QStringLiteral("/org/freedesktop/DBus"), kBusService,
                       QStringLiteral("Hello")))) {
        return bus;
    }
    QDBusConnection::disconnectFromPeer(kConnectionName);
    return std::nullopt;
}

} // namespace

std::optional<bool> onlineFromServiceState(unsigned state)
{
    switch (state) {
    case 20: // disconnected
    case 30: // disconnecting
    case 50: // connected to the local link only
        return false;
    case 60: // connected to the site
    case 70: // connected beyond it
        return true;
    default: // unknown (0), asleep (10), connecting (40)
        return std::nullopt;
    }
}

bool hasRoutableAddress(const ifaddrs* interfaces)
{
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0 &&
            routable(entry->ifa_addr)) {
            return true;
        }
    }
    return false;
}

// The service's state, or nothing when it does not run or does not answer.
std::optional<unsigned> SystemConnectivity::networkServiceState()
{
    const QString service = QStringLiteral("org.freedesktop.NetworkManager");
    std::optional<QDBusConnection> bus = keptSystemBus();
    if (!bus) {
        if (m_nextBusTry && m_clock.now() < *m_nextBusTry) {
            return std::nullopt; // not reached a moment ago: the interfaces answer
        }
        bus = connectSystemBus();
        if (!bus) {
            m_nextBusTry = m_clock.now() + kBusRetrySeconds;
            return std::nullopt;
        }
        m_nextBusTry.reset();
    }
    const QDBusMessage owned = askBus(*bus, kBusService, QStringLiteral("/org/freedesktop/DBus"),
                                      kBusService, QStringLiteral("NameHasOwner"), {service});
    if (!isReply(owned) || !owned.arguments().constFirst().toBool()) {
        return std::nullopt;
    }
    const QDBusMessage reply =
        askBus(*bus, service, QStringLiteral("/org/freedesktop/NetworkManager"),
               QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
               {service, QStringLiteral("State")});
    if (!isReply(reply)) {
        return std::nullopt;
    }
    bool ok = false;
    const unsigned state =
        reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt(&ok);
    return ok ? std::optional<unsigned>(state) : std::nullopt;
}

bool interfacesOnline()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    const bool online = hasRoutableAddress(interfaces);
    freeifaddrs(interfaces);
    return online;
}

bool SystemConnectivity::isOnline()
{
    if (const auto state = networkServiceState()) {
        if (const auto online = onlineFromServiceState(*state)) {
            return *online;
        }
    }
    return interfacesOnline();
}

} // namespace kelvane

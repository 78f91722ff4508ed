#include "platform/systemconnectivity.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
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

// The service's state, or nothing when it does not run or does not answer.
std::optional<unsigned> networkServiceState()
{
    const QString service = QStringLiteral("org.freedesktop.NetworkManager");
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    const QDBusConnectionInterface* names = bus.interface();
    if (names == nullptr || !names->isServiceRegistered(service).value()) {
        return std::nullopt;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/freedesktop/NetworkManager"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << service << QStringLiteral("State");
    const QDBusMessage reply = bus.call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const unsigned state =
        reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt(&ok);
    return ok ? std::optional<unsigned>(state) : std::nullopt;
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

bool SystemConnectivity::isOnline()
{
    if (const auto state = networkServiceState()) {
        if (const auto online = onlineFromServiceState(*state)) {
            return *online;
        }
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    const bool online = hasRoutableAddress(interfaces);
    freeifaddrs(interfaces);
    return online;
}

} // namespace kelvane

// The module kelvane-network: the connection state from Qt Network, which
// brings its own libraries. The program asks it from a thread of its own.
#include "platform/backends.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace kelvane {
namespace {

class NetworkConnectivity final : public Connectivity {
public:
    bool isOnline() override;

private:
    bool m_backendTried = false;
    bool m_hasBackend = false;
};

bool NetworkConnectivity::isOnline()
{
    if (!m_backendTried) {
        m_backendTried = true;
        m_hasBackend =
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    if (m_hasBackend) {
        if (const QNetworkInformation* info = QNetworkInformation::instance()) {
            const auto reachability = info->reachability();
            if (reachability != QNetworkInformation::Reachability::Unknown) {
                return reachability == QNetworkInformation::Reachability::Online ||
                       reachability == QNetworkInformation::Reachability::Site;
            }
        }
    }
    // No usable backend: an interface that is up, running and not the
    // loopback, with an address beyond its own link, counts as a connection.
    // (Every interface that is up gets an IPv6 link-local address by itself.)
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            const QHostAddress ip = entry.ip();
            if (!ip.isNull() && !ip.isLoopback() && !ip.isLinkLocal()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace
} // namespace kelvane

extern "C" Q_DECL_EXPORT kelvane::Connectivity* kelvane_open_connectivity()
{
    return new kelvane::NetworkConnectivity();
}

// The real connection check against a stand-in for the system's network
// service on a private bus, a service that never answers: the window must
// not wait for it. The rules it answers by, for the service's states and
// for the interfaces' addresses when the service does not run.

#include "audio/sdlaudio.h"
#include "fakes.h"
#include "platform/qtservices.h"
#include "platform/systemconnectivity.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvane::test {
namespace {

// Waits for a line of a child's output that starts with `prefix`.
bool awaitLine(QProcess& process, const QByteArray& prefix, QByteArray* line = nullptr)
{
    for (;;) {
        while (process.canReadLine()) {
            const QByteArray read = process.readLine().trimmed();
            if (read.startsWith(prefix)) {
                if (line != nullptr) {
                    *line = read;
                }
                return true;
            }
        }
        if (process.state() != QProcess::Running || !process.waitForReadyRead(30000)) {
            return false;
        }
    }
}

class SilentNetworkService : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1"),
                   QStringLiteral("--address=unix:dir=") + folder.path()});
        ASSERT_TRUE(bus.waitForStarted()) << "no dbus-daemon";
        QByteArray address;
        ASSERT_TRUE(awaitLine(bus, "unix:", &address)) << "dbus-daemon did not start";
        busAddress = QString::fromUtf8(address);
        startService();
        // The system bus of this process is the private one from now on.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    }

    // The stand-in; given a state, it answers the reading of State with it.
    void startService(const QString& state = {})
    {
        service.kill();
        service.waitForFinished();
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{
            QStringLiteral(KELVANE_SOURCE_DIR "/tests/window/silent_network_service.py"),
            busAddress};
        if (!state.isEmpty()) {
            arguments << state;
        }
        service.start(QStringLiteral("/usr/bin/python3"), arguments);
        ASSERT_TRUE(service.waitForStarted());
        ASSERT_TRUE(awaitLine(service, "ready")) << "the stand-in service did not start";
    }

    void TearDown() override
    {
        // Without the service the held question fails, and the worker ends.
        // The bus goes only after that: the system's bus library aborts the
        // process when its connection vanishes under a question.
        service.kill();
        service.waitForFinished();
        EXPECT_TRUE(check.stop(30000));
        bus.kill();
        bus.waitForFinished();
    }

    QProcess bus;
    QString busAddress;
    QProcess service;
    BackgroundConnectivity check{[]() -> Connectivity* { return new SystemConnectivity; }};
};

TEST_F(SilentNetworkService, KeysAreJudgedAtOnceWhileTheCheckWaits)
{
    connectivityInUse = &check;
    window();
    startRun();
    QElapsedTimer elapsed;
    elapsed.start();

    // The first second of the pop-up timer asks; the stand-in takes the
    // question and keeps it.
    clock.advance(1.0);
    window().news().Timer_tan_Timer();
    ASSERT_TRUE(awaitLine(service, "call ")) << "the check never reached the stand-in";

    const int count = engine().state().count;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&window(), Qt::Key_Tab); // never a target: a miss
        clock.advance(1.0);
        window().news().Timer_tan_Timer();
    }
    EXPECT_EQ(engine().state().count, count + 5) << "every key was judged";
    EXPECT_EQ(window().news().tan_jishu(), 0) << "no answer yet: offline seconds";
    EXPECT_FALSE(check.isOnline());
    EXPECT_EQ(check.answers(), 0) << "the question is still held";
    // A check made on this thread would have held it for the bus's reply
    // timeout, 25 s.
    EXPECT_LT(elapsed.elapsed(), 10000);
}

TEST_F(SilentNetworkService, TheServicesStateIsTheAnswerWhereItSaysOne)
{
    const struct {
        const char* state;
        bool online;
    } cases[] = {{"70", true}, {"60", true}, {"50", false}, {"20", false}};
    for (const auto& c : cases) {
        startService(QString::fromLatin1(c.state));
        SystemConnectivity direct; // the service answers: no need of a thread
        EXPECT_EQ(direct.isOnline(), c.online) << "state " << c.state;
        EXPECT_TRUE(awaitLine(service, "call org.freedesktop.DBus.Properties.Get"))
            << "state " << c.state;
    }
}

// A system bus that takes the connection and never answers: the check waits
// for it on its own thread without holding up the bus library, which the
// sound library uses as it starts, so the sound device opens meanwhile and
// the check gives up in time. (The session bus is one that refuses at once:
// where there is one, the sound library asks the system bus itself.)
TEST(SilentSystemBus, TheSoundDeviceOpensWhileTheCheckWaits)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString socket = folder.filePath(QStringLiteral("bus"));
    QProcess bus;
    bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bus.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(KELVANE_SOURCE_DIR "/tests/window/silent_bus.py"), socket});
    ASSERT_TRUE(bus.waitForStarted());
    ASSERT_TRUE(awaitLine(bus, "ready")) << "the stand-in bus did not start";
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(socket));
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(folder.filePath(QStringLiteral("none"))));

    BackgroundConnectivity check{[]() -> Connectivity* { return new SystemConnectivity; }};
    EXPECT_FALSE(check.isOnline()); // the first question goes to the check's thread
    ASSERT_TRUE(awaitLine(bus, "read")) << "the check never reached the bus";

    // Opened on a thread of its own, so that a wait shows as a failure here.
    std::mutex mutex;
    std::condition_variable done;
    bool opened = false;
    std::thread opener([&] {
        {
            SdlAudio audio;
        }
        const std::lock_guard<std::mutex> lock(mutex);
        opened = true;
        done.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait_for(lock, std::chrono::seconds(20), [&] { return opened; });
        EXPECT_TRUE(opened) << "opening the sound device waited on the connection check";
    }
    // It gives up on the bus and answers from the interfaces instead.
    EXPECT_TRUE(check.stop(10000)) << "the check did not give up";
    EXPECT_EQ(check.answers(), 1);
    // Without the bus whatever still waited on it goes on.
    bus.kill();
    bus.waitForFinished();
    opener.join();
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// A socket where the system bus should be that takes every connection and
// closes it at once, as a bus that is not there for us: counts the check's
// attempts to reach it.
class ClosingBus {
public:
    explicit ClosingBus(const QString& path) : m_path(QFile::encodeName(path))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.constData(), sizeof(address.sun_path) - 1);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool listening =
            m_listener >= 0 &&
            ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_listener, 64) == 0;
        EXPECT_TRUE(listening) << "no socket at " << m_path.constData();
        m_thread = std::thread([this] {
            for (;;) {
                const int connection = ::accept(m_listener, nullptr, nullptr);
                if (connection < 0) {
                    return; // shut down
                }
                ++m_connections;
                ::close(connection);
            }
        });
    }
    ~ClosingBus()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
        ::unlink(m_path.constData());
    }
    ClosingBus(const ClosingBus&) = delete;
    ClosingBus& operator=(const ClosingBus&) = delete;

    int connections() const { return m_connections; }

private:
    QByteArray m_path;
    int m_listener = -1;
    std::atomic_int m_connections{0};
    std::thread m_thread;
};

// Asked every second (the pop-up timer) where the system bus cannot be
// reached, the check answers from the interfaces and connects to the bus
// once a minute, not at every question; a bus that comes back is asked
// again from the next minute on.
TEST(UnreachableSystemBus, IsTriedAgainOnceAMinuteAndUsedWhenBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString socket = folder.filePath(QStringLiteral("system_bus"));
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(socket));
    const bool fallback = interfacesOnline();
    ManualClock clock;
    const double start = clock.now();
    SystemConnectivity check(clock);
    {
        ClosingBus bus(socket);
        for (int second = 0; second < 10 * 60; ++second) {
            ASSERT_EQ(check.isOnline(), fallback) << "at " << second << " s";
            clock.advance(1.0);
        }
        EXPECT_EQ(bus.connections(), 10) << "ten minutes, one attempt a minute";
    }

    // The bus comes back with the service on it, saying the opposite of the
    // interfaces; the last attempt was at 540 s.
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--print-address=1"),
               QStringLiteral("--address=unix:path=") + socket});
    ASSERT_TRUE(bus.waitForStarted()) << "no dbus-daemon";
    QByteArray address;
    ASSERT_TRUE(awaitLine(bus, "unix:", &address)) << "dbus-daemon did not start";
    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(KELVANE_SOURCE_DIR "/tests/window/silent_network_service.py"),
                   QString::fromUtf8(address),
                   fallback ? QStringLiteral("20") : QStringLiteral("70")});
    ASSERT_TRUE(service.waitForStarted());
    ASSERT_TRUE(awaitLine(service, "ready")) << "the stand-in service did not start";
    clock.set(start + 599.0);
    EXPECT_EQ(check.isOnline(), fallback) << "within the minute the bus is not tried";
    clock.set(start + 600.0);
    EXPECT_EQ(check.isOnline(), !fallback) << "the service answers from the minute on";
    EXPECT_EQ(check.isOnline(), !fallback) << "and is asked every time after";

    service.kill();
    service.waitForFinished();
    bus.kill();
    bus.waitForFinished();
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

// One address of one interface, as getifaddrs lists it.
struct Entry {
    unsigned flags;
    const char* address; // numeric IPv4 or IPv6; null for a link-layer entry
};

// The entries chained as getifaddrs chains them.
class InterfaceList {
public:
    explicit InterfaceList(const std::vector<Entry>& entries)
        : m_nodes(entries.size()), m_addresses(entries.size())
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ifaddrs& node = m_nodes[i];
            node.ifa_flags = entries[i].flags;
            node.ifa_next = i + 1 < entries.size() ? &m_nodes[i + 1] : nullptr;
            if (entries[i].address == nullptr) {
                continue;
            }
            sockaddr_storage& storage = m_addresses[i];
            auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
            if (inet_pton(AF_INET, entries[i].address, &in4->sin_addr) == 1) {
                in4->sin_family = AF_INET;
            } else if (inet_pton(AF_INET6, entries[i].address, &in6->sin6_addr) == 1) {
                in6->sin6_family = AF_INET6;
            } else {
                ADD_FAILURE() << "not an address: " << entries[i].address;
            }
            node.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
        }
    }
    const ifaddrs* head() const { return m_nodes.empty() ? nullptr : m_nodes.data(); }

private:
    std::vector<ifaddrs> m_nodes;
    std::vector<sockaddr_storage> m_addresses;
};

TEST(InterfaceAddresses, OnlyAnAddressBeyondItsLinkOnAnInterfaceInUseCounts)
{
    constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool online;
    };
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"the loopback only",
         {{kUp | IFF_LOOPBACK, "127.0.0.1"}, {kUp | IFF_LOOPBACK, "::1"}},
         false},
        {"a routable address on the loopback", {{kUp | IFF_LOOPBACK, "10.0.0.1"}}, false},
        {"link-local addresses only (a cable, no network)",
         {{kUp, nullptr}, {kUp, "fe80::1"}, {kUp, "169.254.3.4"}},
         false},
        {"an IPv4 address", {{kUp, nullptr}, {kUp, "fe80::1"}, {kUp, "192.168.1.20"}}, true},
        {"a global IPv6 address", {{kUp, "fe80::1"}, {kUp, "2001:db8::5"}}, true},
        {"a unique local IPv6 address", {{kUp, "fd00::5"}}, true},
        {"an interface that is down", {{IFF_RUNNING, "192.168.1.20"}}, false},
        {"an interface that is up with no carrier", {{IFF_UP, "192.168.1.20"}}, false},
        {"unspecified addresses", {{kUp, "0.0.0.0"}, {kUp, "::"}}, false},
        {"a loopback address on another interface", {{kUp, "127.0.0.2"}}, false},
        {"mapped IPv4 addresses", {{kUp, "::ffff:127.0.0.1"}, {kUp, "::ffff:169.254.1.1"}}, false},
        {"a mapped routable IPv4 address", {{kUp, "::ffff:10.1.2.3"}}, true},
    };
    for (const Case& c : cases) {
        const InterfaceList list(c.entries);
        EXPECT_EQ(hasRoutableAddress(list.head()), c.online) << c.what;
    }
}

TEST(NetworkServiceState, SiteOrBeyondIsOnlineAndStatesThatSayNothingLeaveItToTheInterfaces)
{
    struct Case {
        unsigned state;
        std::optional<bool> online;
    };
    const Case cases[] = {
        {0, std::nullopt}, {10, std::nullopt}, {20, false}, {30, false},       {40, std::nullopt},
        {50, false},       {60, true},         {70, true},  {5, std::nullopt}, {71, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(onlineFromServiceState(c.state), c.online) << "state " << c.state;
    }
}

} // namespace
} // namespace kelvane::test

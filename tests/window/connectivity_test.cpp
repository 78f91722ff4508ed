// The real connection check (module kelvane-network) against a stand-in for
// the system's network service on a private bus, a service that never
// answers: the window must not wait for it.

#include "fakes.h"
#include "platform/backends.h"
#include "platform/modules.h"
#include "platform/qtservices.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

namespace kelvane::test {
namespace {

Connectivity* openBuiltNetworkModule()
{
    const auto open = reinterpret_cast<OpenConnectivity>(
        moduleEntry({QStringLiteral(KELVANE_PROGRAM_DIR)}, QStringLiteral("kelvane-network"),
                    kOpenConnectivitySymbol));
    return open != nullptr ? open() : nullptr;
}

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
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(KELVANE_SOURCE_DIR "/tests/window/silent_network_service.py"),
                       QString::fromUtf8(address)});
        ASSERT_TRUE(service.waitForStarted());
        ASSERT_TRUE(awaitLine(service, "ready")) << "the stand-in service did not start";
        // The system bus of this process is the private one from now on.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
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
    QProcess service;
    BackgroundConnectivity check{openBuiltNetworkModule};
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

} // namespace
} // namespace kelvane::test

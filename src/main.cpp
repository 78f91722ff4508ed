#include "app/form1.h"
#include "app/soundondemand.h"
#include "platform/backends.h"
#include "platform/chinese.h"
#include "platform/locations.h"
#include "platform/modules.h"
#include "platform/qtservices.h"
#include "platform/sessionplatform.h"
#include "platform/systemconnectivity.h"
#include "window/groupboxstyle.h"
#include "window/widgets.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

namespace {

std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

} // namespace

int main(int argc, char* argv[])
{
    // The name makes the user's configuration folder ~/.config/Kelvane.
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
    const kelvane::Locations locations = kelvane::programLocations();
    // On a Wayland desktop the windows are placed through X (XWayland). Asked
    // of this program's toolkit only: the programs it starts choose their own.
    const std::string_view platform = kelvane::preferredPlatform({
        .waylandDisplay = environment("WAYLAND_DISPLAY"),
        .sessionType = environment("XDG_SESSION_TYPE"),
        .xDisplay = environment("DISPLAY"),
        .userPlatform = environment("QT_QPA_PLATFORM"),
    });
    if (!platform.empty()) {
        qputenv("QT_QPA_PLATFORM",
                QByteArray(platform.data(), static_cast<qsizetype>(platform.size())));
    }
    QApplication app(argc, argv);
    if (!platform.empty()) {
        qunsetenv("QT_QPA_PLATFORM");
    }
    // The desktop file name lets a dock group the window with its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVANE_APP_ID));
    // The platform's style; under Fusion the group boxes' frame is read
    // without loading the image-format plugins.
    QApplication::setStyle(new kelvane::GroupBoxFrameStyle);
    const kelvane::ChineseTranslations chinese;

    kelvane::SteadyClock clock;
    kelvane::SeededRandom random;
    // The sound module, and with it the sound device, comes on first need;
    // without it every channel stays silent.
    const QStringList moduleFolders = kelvane::moduleFolders();
    kelvane::SoundOnDemand sound([moduleFolders] {
        return reinterpret_cast<kelvane::OpenSound>(kelvane::moduleEntry(
            moduleFolders, QStringLiteral("kelvane-sound"), kelvane::kOpenSoundSymbol));
    });
    kelvane::QtShell shell;
    kelvane::QtScreen screen;
    kelvane::BackgroundConnectivity connectivity(
        []() -> kelvane::Connectivity* { return new kelvane::SystemConnectivity; });
    kelvane::QtDialogs dialogs;

    kelvane::Services services;
    services.locations = locations;
    services.clock = &clock;
    services.random = &random;
    services.players = sound.players();
    services.shell = &shell;
    services.screen = &screen;
    services.connectivity = &connectivity;
    services.dialogs = &dialogs;
    services.terminate = [] { QCoreApplication::exit(0); };

    // The window is shown first: the fonts load, and its controls are built,
    // while the window system maps it.
    std::unique_ptr<kelvane::Form1> form = kelvane::Form1::showAtStart(
        services, [&locations] { kelvane::useCutFaces(locations.dataFolder); });
    // Remembered background music starts with the restore, soon after the
    // first paint: its sound module loads meanwhile. Without it the module
    // still waits for the first sound or key.
    if (form->settings().isMusicRemembered()) {
        sound.loadAhead();
    }

    const int result = app.exec();
    sound.close();
    form.reset();
    if (!connectivity.stop(500)) {
        // The connection check is held up by a system service that may
        // answer only many seconds later. Everything chosen is saved; end
        // now rather than wait for it.
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}

#include "app/startup.h"

#include "app/form1.h"
#include "app/historyondemand.h"
#include "app/soundondemand.h"
#include "app/windowicon.h"
#include "platform/backends.h"
#include "platform/chinese.h"
#include "platform/locations.h"
#include "platform/modules.h"
#include "platform/qtservices.h"
#include "platform/sessionplatform.h"
#include "platform/systemconnectivity.h"
#include "window/faces.h"
#include "window/groupboxstyle.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace kelvane {
namespace {

// Shows what was built into a window already shown, as showing it would
// have done had it been built first: every widget neither hidden on purpose
// nor a window of its own (the pop-up menus). A widget made in a shown
// parent stays hidden until it is shown; one made in a hidden parent shows
// with it.
void showContents(QWidget& parent)
{
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) {
            continue;
        }
        if (child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            child->show();
        }
        showContents(*child);
    }
}

std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

} // namespace

int runProgram(int argc, char* argv[])
{
    // The name makes the user's configuration folder ~/.config/Kelvane.
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
    const Locations locations = programLocations();
    // On a Wayland desktop the windows are placed through X (XWayland). Asked
    // of this program's toolkit only: the programs it starts choose their own.
    const std::string_view platform = preferredPlatform({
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
    QApplication::setStyle(new GroupBoxFrameStyle);
    const ChineseTranslations chinese;

    SteadyClock clock;
    SeededRandom random;
    // The sound module, and with it the sound device, comes on first need;
    // without it every channel stays silent.
    const QStringList folders = moduleFolders();
    SoundOnDemand sound([folders] {
        return reinterpret_cast<OpenSound>(
            moduleEntry(folders, QStringLiteral("kelvane-sound"), kOpenSoundSymbol));
    });
    // The run history's module, and with it Qt SQL, comes with the first
    // run recorded or the first Start that asks for the weak keys.
    HistoryOnDemand history(locations.historyPath, locations.makesFolders, [folders] {
        return reinterpret_cast<OpenHistory>(
            moduleEntry(folders, QStringLiteral("kelvane-history"), kOpenHistorySymbol));
    });
    // The Chinese drills' module comes when one of their styles is first
    // shown (at the start when one is remembered).
    auto chineseDrills = [folders] {
        return reinterpret_cast<OpenChineseDrills>(
            moduleEntry(folders, QStringLiteral("kelvane-drills"), kOpenDrillsSymbol));
    };
    QtShell shell;
    QtScreen screen;
    BackgroundConnectivity connectivity([]() -> Connectivity* { return new SystemConnectivity; });
    QtDialogs dialogs;

    Services services;
    services.locations = locations;
    services.clock = &clock;
    services.random = &random;
    services.players = sound.players();
    services.shell = &shell;
    services.screen = &screen;
    services.connectivity = &connectivity;
    services.dialogs = &dialogs;
    services.terminate = [] { QCoreApplication::exit(0); };
    services.chineseDrills = chineseDrills;
    if (!locations.historyPath.isEmpty()) {
        services.history = &history;
    }

    // The window is shown first: the fonts load, and its controls are built,
    // while the window system maps it.
    std::unique_ptr<Form1> form =
        showAtStart(services, [&locations] { useCutFaces(locations.dataFolder); });
    // Remembered background music starts with the restore, soon after the
    // first paint: its sound module loads, and the device opens, in between.
    // Without it the module still waits for the first sound or key.
    if (form->settings().isMusicRemembered()) {
        sound.openAtFirstPaint();
    }

    const int result = app.exec();
    // The runs not yet in the file are written before the process ends.
    history.close();
    const bool soundLetGo = sound.close();
    form.reset();
    const bool checkStopped = connectivity.stop(500);
    if (!soundLetGo || !checkStopped) {
        // The connection check or the opening of the sound device is held
        // up by a system service that may answer only many seconds later,
        // or never; the exit handlers may wait on the same service.
        // Everything chosen is saved; end now rather than wait for it.
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}

std::unique_ptr<Form1> showAtStart(Services services, const std::function<void()>& beforeBuilding)
{
    Screen& screen = *services.screen;
    const QRect area = screen.geometry();
    std::unique_ptr<Form1> form = Form1::withoutContents(std::move(services));
    form->move(area.center() - form->rect().center());
    form->setWindowState(form->initialWindowState());
    if (form->initialWindowState() == Qt::WindowNoState) {
        // Placed by its outer frame before it is mapped, where the window
        // manager tells the frame in time. Otherwise by its client area, and
        // centred by the frame once framed (moveEvent), where the window
        // manager lets a window move itself.
        const std::optional<QMargins> frame = screen.frameBeforeShowing(*form);
        const QMargins margins = frame.value_or(QMargins());
        QRect outer = form->rect().marginsAdded(margins);
        outer.moveCenter(area.center());
        // The client area's place: the window manager puts the frame around
        // it where it is.
        form->setGeometry(outer.marginsRemoved(margins));
        if (!frame) {
            form->centreWhenFramed();
        }
    }
    form->show();
    form->activateWindow();
    form->setFocus();
    // Qt hands a window to the window system as it shows it: the window is
    // mapped and framed while the fonts load and the controls are built.
    // They are all in place before the first paint, which comes from the
    // event loop and draws the window whole.
    if (beforeBuilding) {
        beforeBuilding();
        // A default font set there reaches the window made before it too:
        // the toolkit's default alone tells no widget of its change, and
        // the window's contents take their fonts from the window.
        QEvent fontChange(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(form.get(), &fontChange);
    }
    form->buildContents();
    showContents(*form);
    return form;
}

} // namespace kelvane

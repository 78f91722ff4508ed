#include "app/form1.h"
#include "audio/sdlaudio.h"
#include "platform/chinese.h"
#include "platform/locations.h"
#include "platform/qtservices.h"

#include <QApplication>
#include <QTimer>
#include <array>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The name makes the user's configuration folder ~/.config/Kelvane; the
    // desktop file name lets a dock group the window with its menu entry.
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVANE_APP_ID));
    kelvane::installFontSubstitutions();
    const kelvane::ChineseTranslations chinese;

    kelvane::SteadyClock clock;
    kelvane::SeededRandom random;
    std::array<kelvane::LateMp3Play, 4> channels;
    kelvane::QtShell shell;
    kelvane::QtScreen screen;
    kelvane::QtConnectivity connectivity;
    kelvane::QtDialogs dialogs;

    kelvane::Services services;
    services.locations = kelvane::programLocations();
    services.clock = &clock;
    services.random = &random;
    services.players = {&channels[0], &channels[1], &channels[2], &channels[3]};
    services.shell = &shell;
    services.screen = &screen;
    services.connectivity = &connectivity;
    services.dialogs = &dialogs;
    services.terminate = [] { QCoreApplication::exit(0); };

    kelvane::Form1 form(services);
    form.showAtStart();

    // The sound device opens once the window is up; the first remembered
    // sound (background music) starts about 100 ms later.
    std::unique_ptr<kelvane::SdlAudio> audio;
    QTimer::singleShot(0, [&] {
        audio = std::make_unique<kelvane::SdlAudio>();
        for (int i = 0; i < 4; ++i) {
            channels[static_cast<std::size_t>(i)].attach(&audio->channel(i));
        }
    });
    const int result = app.exec();
    for (auto& channel : channels) {
        channel.attach(nullptr);
    }
    return result;
}

#include "app/form1.h"
#include "audio/sdlaudio.h"
#include "platform/qtservices.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kelvane::installFontSubstitutions();

    kelvane::SteadyClock clock;
    kelvane::SeededRandom random;
    kelvane::SdlAudio audio;
    kelvane::QtShell shell;
    kelvane::QtScreen screen;
    kelvane::QtConnectivity connectivity;
    kelvane::QtDialogs dialogs;

    kelvane::Services services;
    services.programFolder = kelvane::programFolder();
    services.clock = &clock;
    services.random = &random;
    services.players = audio.players();
    services.shell = &shell;
    services.screen = &screen;
    services.connectivity = &connectivity;
    services.dialogs = &dialogs;
    services.terminate = [] { QCoreApplication::exit(0); };

    kelvane::Form1 form(services);
    form.showAtStart();
    return app.exec();
}

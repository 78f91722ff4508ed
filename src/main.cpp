#include "app/form1.h"
#include "platform/backends.h"
#include "platform/chinese.h"
#include "platform/locations.h"
#include "platform/modules.h"
#include "platform/qtservices.h"
#include "platform/systemconnectivity.h"

#include <QApplication>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Calls `then` once, after the watched widget's first paint has been
// handled, so that work done there never delays the first frame.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget* widget, std::function<void()> then) : m_then(std::move(then))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, m_then);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The name makes the user's configuration folder ~/.config/Kelvane; the
    // desktop file name lets a dock group the window with its menu entry.
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVANE_APP_ID));
    const kelvane::Locations locations = kelvane::programLocations();
    kelvane::installFontSubstitutions(locations.dataFolder);
    const kelvane::ChineseTranslations chinese;

    kelvane::SteadyClock clock;
    kelvane::SeededRandom random;
    std::array<kelvane::LateMp3Play, 4> channels;
    kelvane::QtShell shell;
    kelvane::QtScreen screen;
    kelvane::BackgroundConnectivity connectivity(
        []() -> kelvane::Connectivity* { return new kelvane::SystemConnectivity; });
    kelvane::QtDialogs dialogs;

    kelvane::Services services;
    services.locations = locations;
    services.clock = &clock;
    services.random = &random;
    services.players = {&channels[0], &channels[1], &channels[2], &channels[3]};
    services.shell = &shell;
    services.screen = &screen;
    services.connectivity = &connectivity;
    services.dialogs = &dialogs;
    services.terminate = [] { QCoreApplication::exit(0); };

    auto form = std::make_unique<kelvane::Form1>(services);
    form->showAtStart();

    // The sound module, and with it the sound device, comes once the window
    // is painted; without it every channel stays silent.
    std::unique_ptr<kelvane::SoundBackend> audio;
    AfterFirstPaint loadSound(form.get(), [&] {
        const auto open = reinterpret_cast<kelvane::OpenSound>(
            kelvane::moduleEntry(QStringLiteral("kelvane-sound"), kelvane::kOpenSoundSymbol));
        if (open != nullptr) {
            audio.reset(open());
        }
        if (audio != nullptr) {
            for (int i = 0; i < 4; ++i) {
                channels[static_cast<std::size_t>(i)].attach(&audio->channel(i));
            }
        }
    });
    const int result = app.exec();
    for (auto& channel : channels) {
        channel.attach(nullptr);
    }
    audio.reset();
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

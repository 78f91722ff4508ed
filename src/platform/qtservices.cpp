#include "platform/qtservices.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHostAddress>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QProcess>
#include <QScreen>
#include <QUrl>

namespace kelvane {

void QtShell::openUrl(const QString& url)
{
    // An absolute path is a file even when a folder's name holds "://".
    const bool isWebAddress = !QDir::isAbsolutePath(url) && url.contains(QLatin1String("://"));
    QDesktopServices::openUrl(isWebAddress ? QUrl(url) : QUrl::fromLocalFile(url));
}

void QtShell::startProgram(const QString& program, const QStringList& arguments)
{
    QProcess::startDetached(program, arguments);
}

namespace {

QScreen* currentScreen()
{
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
        return screen;
    }
    return QGuiApplication::primaryScreen();
}

} // namespace

QRect QtScreen::geometry() const
{
    QScreen* screen = currentScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect QtScreen::workArea() const
{
    QScreen* screen = currentScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QtConnectivity::QtConnectivity() = default;

bool QtConnectivity::isOnline()
{
    // The backend loads on the first question (a second after start), not
    // while the window is being put on screen.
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

std::optional<QString> QtDialogs::textInput(QWidget* parent, const QString& title,
                                            const QString& prompt)
{
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &accepted);
    if (!accepted) {
        return std::nullopt;
    }
    return text;
}

void QtDialogs::message(QWidget* parent, const QString& title, const QString& text)
{
    // Lines of a message end in a carriage return; Qt breaks lines only at
    // a line feed and would draw a lone carriage return as a blank.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Warning, title, lines, QMessageBox::Ok, parent);
    box.exec();
}

namespace {

// Menus are chosen with the left button. Qt would choose an item on the
// release of any button; here another button pressed or released over an
// open menu (or one of its submenus) does nothing, and the menu stays open.
class LeftButtonOnly final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
            type == QEvent::MouseButtonDblClick) {
            const auto* menu = qobject_cast<QMenu*>(watched);
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (menu != nullptr && mouse->button() != Qt::LeftButton &&
                menu->rect().contains(mouse->position().toPoint())) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void QtDialogs::popupMenu(QMenu* menu, QPoint globalPos)
{
    if (menu != nullptr) {
        // On the application, so that submenus are covered too.
        LeftButtonOnly leftButtonOnly;
        QCoreApplication::instance()->installEventFilter(&leftButtonOnly);
        menu->exec(globalPos);
        QCoreApplication::instance()->removeEventFilter(&leftButtonOnly);
    }
}

QString programFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString inFolder(const QString& folder, const QString& relative)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) {
        return folder + relative;
    }
    return folder + QLatin1Char('/') + relative;
}

} // namespace kelvane

#include "platform/qtservices.h"

#include "platform/windowframe.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <atomic>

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

namespace {
// Off unless asked for (QT_LOGGING_RULES="kelvane.frame.debug=true").
Q_LOGGING_CATEGORY(frameLog, "kelvane.frame", QtWarningMsg)
// A window manager that does not answer holds the window back this long at
// most, then it is shown and placed again once framed.
constexpr std::chrono::milliseconds kFramePatience{75};
} // namespace

std::optional<QMargins> QtScreen::frameBeforeShowing(QWidget& window)
{
    const FrameQuery query = frameBeforeMapping(window, kFramePatience);
    static constexpr const char* kAnswers[] = {"not asked", "no window manager", "not supported",
                                               "answered", "no answer"};
    qCDebug(frameLog, "frame extents: %s after %lld ms", kAnswers[static_cast<int>(query.answer)],
            static_cast<long long>(query.waited.count()));
    return query.margins;
}

struct BackgroundConnectivity::Shared {
    std::function<Connectivity*()> open;
    std::unique_ptr<Connectivity> check; // used on the worker thread only
    std::atomic_bool asking{false};
    std::atomic_bool online{false};
    std::atomic_int answers{0};
};

BackgroundConnectivity::BackgroundConnectivity(std::function<Connectivity*()> open)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->open = std::move(open);
}

BackgroundConnectivity::~BackgroundConnectivity()
{
    stop(100);
}

bool BackgroundConnectivity::isOnline()
{
    if (m_thread == nullptr) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("connectivity"));
        m_worker = new QObject;
        m_worker->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread->start(QThread::LowPriority);
    }
    if (!m_shared->asking.exchange(true)) {
        QMetaObject::invokeMethod(
            m_worker,
            [shared = m_shared] {
                if (shared->open) {
                    try {
                        shared->check.reset(shared->open());
                    } catch (...) {
                    }
                    shared->open = nullptr;
                }
                bool online = false;
                try {
                    online = shared->check != nullptr && shared->check->isOnline();
                } catch (...) {
                    online = false; // whatever goes wrong counts as offline
                }
                shared->online = online;
                ++shared->answers;
                shared->asking = false;
            },
            Qt::QueuedConnection);
    }
    return m_shared->online;
}

bool BackgroundConnectivity::stop(int waitMs)
{
    if (m_thread == nullptr) {
        return true;
    }
    // The check goes on the thread that made it.
    QMetaObject::invokeMethod(
        m_worker, [shared = m_shared] { shared->check.reset(); }, Qt::QueuedConnection);
    m_thread->quit();
    if (!m_thread->wait(QDeadlineTimer(waitMs))) {
        return false; // inside a system call that may take long: left behind
    }
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
    return true;
}

int BackgroundConnectivity::answers() const
{
    return m_shared->answers;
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

bool QtDialogs::question(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::saveFileName(QWidget* parent, const QString& title,
                                               const QString& suggested, const QString& filter)
{
    const QString path = QFileDialog::getSaveFileName(parent, title, suggested, filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> QtDialogs::openFileName(QWidget* parent, const QString& title,
                                               const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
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
    // The executable's folder, as the application object finds it, but
    // known before that object exists.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QString folder = executable.isEmpty() ? QCoreApplication::applicationDirPath()
                                          : QFileInfo(executable).path();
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

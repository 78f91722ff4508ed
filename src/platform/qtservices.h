#pragma once
// The real system services, built on Qt.

#include "platform/services.h"

#include <functional>
#include <memory>

class QObject;
class QThread;

namespace kelvane {

class QtShell final : public Shell {
public:
    void openUrl(const QString& url) override;
    void startProgram(const QString& program, const QStringList& arguments) override;
};

class QtScreen final : public Screen {
public:
    QRect geometry() const override;
    QRect workArea() const override;
    std::optional<QMargins> frameBeforeShowing(QWidget& window) override;
};

// Asks the connection state on a thread of its own, so that a system
// service that answers late or never costs the window nothing: isOnline()
// returns at once with the latest answer, offline until the first one, and
// asks again in the background unless a question is still open.
class BackgroundConnectivity final : public Connectivity {
public:
    // `open` makes the check that does the asking; it runs on the worker
    // thread, once, at the first question.
    explicit BackgroundConnectivity(std::function<Connectivity*()> open);
    ~BackgroundConnectivity() override;
    BackgroundConnectivity(const BackgroundConnectivity&) = delete;
    BackgroundConnectivity& operator=(const BackgroundConnectivity&) = delete;

    bool isOnline() override;
    // Ends the worker, waiting at most `waitMs`; false when it is still
    // inside a question (the worker is then left behind).
    bool stop(int waitMs);
    // Questions answered so far.
    int answers() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    QThread* m_thread = nullptr;
    QObject* m_worker = nullptr;
};

class QtDialogs final : public Dialogs {
public:
    std::optional<QString> textInput(QWidget* parent, const QString& title,
                                     const QString& prompt) override;
    void message(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                        const QString& filter) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                        const QString& suggested, const QString& filter) override;
    void popupMenu(QMenu* menu, QPoint globalPos) override;
};

// The folder of the executable, ending in a separator; never the working
// directory.
QString programFolder();

// `relative` below `folder`, with exactly one separator between them.
QString inFolder(const QString& folder, const QString& relative);

} // namespace kelvane

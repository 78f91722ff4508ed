#pragma once
// Side effects the windows need from the system, behind small interfaces so
// that tests can answer them.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QMenu;
class QWidget;

namespace kelvane {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web address or a document with the desktop's default handler.
    virtual void openUrl(const QString& url) = 0;
    // Starts a program with its arguments passed separately: nothing goes
    // through a command interpreter.
    virtual void startProgram(const QString& program, const QStringList& arguments) = 0;
};

class Screen {
public:
    virtual ~Screen() = default;
    // The whole screen and the part of it not taken by task bars, in pixels.
    virtual QRect geometry() const = 0;
    virtual QRect workArea() const = 0;
    // The frame the window manager will put around `window`, asked before
    // the window is first shown; nullopt without one, or when it does not
    // say in time (the window is then placed again once it is framed).
    virtual std::optional<QMargins> frameBeforeShowing(QWidget& window) = 0;
};

class Connectivity {
public:
    virtual ~Connectivity() = default;
    // True when the system reports a connection; any failure counts as offline.
    virtual bool isOnline() = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal text input with OK and Cancel; nullopt on Cancel.
    virtual std::optional<QString> textInput(QWidget* parent, const QString& title,
                                             const QString& prompt) = 0;
    // Modal message box with an exclamation icon and one OK button.
    virtual void message(QWidget* parent, const QString& title, const QString& text) = 0;
    // Modal question with 确定 and 取消, 取消 the default; true on 确定.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // Modal choice of a file to write, starting at `suggested`; nullopt on
    // Cancel. `filter` as Qt's file dialogs take it ("CSV 文件 (*.csv)").
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                                const QString& suggested,
                                                const QString& filter) = 0;
    // Modal choice of an existing file to read; nullopt on Cancel.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                                const QString& filter) = 0;
    // Shows a menu as a pop-up at a global position; a chosen item's handler
    // has run when this returns.
    virtual void popupMenu(QMenu* menu, QPoint globalPos) = 0;
};

} // namespace kelvane

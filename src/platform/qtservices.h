#pragma once
// The real system services, built on Qt.

#include "platform/services.h"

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
};

class QtConnectivity final : public Connectivity {
public:
    QtConnectivity();
    bool isOnline() override;

private:
    bool m_backendTried = false;
    bool m_hasBackend = false;
};

class QtDialogs final : public Dialogs {
public:
    std::optional<QString> textInput(QWidget* parent, const QString& title,
                                     const QString& prompt) override;
    void message(QWidget* parent, const QString& title, const QString& text) override;
    void popupMenu(QMenu* menu, QPoint globalPos) override;
};

// The folder of the executable, ending in a separator; never the working
// directory.
QString programFolder();

// `relative` below `folder`, with exactly one separator between them.
QString inFolder(const QString& folder, const QString& relative);

} // namespace kelvane

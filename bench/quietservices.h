#pragma once
// System services that do nothing, for benchmarks that drive the real main
// window: no shell, a fixed screen, always offline, no dialogs or pop-ups.

#include "platform/services.h"

namespace kelvane::bench {

class NoShell final : public Shell {
public:
    void openUrl(const QString&) override {}
    void startProgram(const QString&, const QStringList&) override {}
};

class FixedScreen final : public Screen {
public:
    QRect geometry() const override { return {0, 0, 1280, 1024}; }
    QRect workArea() const override { return {0, 0, 1280, 984}; }
    std::optional<QMargins> frameBeforeShowing(QWidget&) override { return std::nullopt; }
};

class Offline final : public Connectivity {
public:
    bool isOnline() override { return false; }
};

class NoDialogs final : public Dialogs {
public:
    std::optional<QString> textInput(QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void message(QWidget*, const QString&, const QString&) override {}
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&,
                                        const QString&) override
    {
        return std::nullopt;
    }
    void popupMenu(QMenu*, QPoint) override {}
};

} // namespace kelvane::bench

#pragma once
// The run history as the main window sees it: runs handed over as they end,
// the recent per-key figures for the weak-key practice, and the 成绩记录
// window. The program's history lives in a module opened when first needed
// (app/historyondemand.h); tests hand the window a double.

#include "history/drillfigures.h"
#include "history/figures.h"
#include "history/runrecord.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace kelvane {

class Dialogs;

// What the 成绩记录 window asks of the program: its dialogs (the question
// before clearing, the file to export to, a failure to report), its safe
// save, the folder an export is first offered in, and the 按薄弱键出题 item,
// whose tick the window shows.
struct HistoryWindowServices {
    Dialogs* dialogs = nullptr;
    std::function<bool(const QString& path, const QByteArray& bytes)> saveFile;
    QString exportFolder;
    QAction* weakKeysItem = nullptr;
};

class RunHistory {
public:
    using FiguresReady = std::function<void(std::vector<KeyFigures>)>;

    virtual ~RunHistory() = default;
    // Keeps the run; it reaches the file off the window's thread.
    virtual void record(const RunRecord& run) = 0;
    // The per-key figures summed over the most recent runs; `ready` is called
    // on the window's thread, later, or never if the history is closed first.
    virtual void recentFigures(FiguresReady ready) = 0;
    // The same for the radicals or characters of the display style `style`
    // (the radical or character drill) over its runs among the latest ones.
    // Without a file behind it, none.
    using ItemFiguresReady = std::function<void(std::vector<ItemFigures>)>;
    virtual void recentItemFigures(int /*style*/, ItemFiguresReady ready) { ready({}); }
    // Shows the 成绩记录 window, non-modal, `parent` being the main window.
    // Shown again, it is brought to the front and read afresh.
    virtual void showWindow(QWidget* parent, const HistoryWindowServices& services) = 0;
    // The last chance to write runs still held; blocks until done.
    virtual void close() = 0;
};

// Beside the history file: the runs that could not be written yet, for the
// next start that can (docs/history.md).
inline QString pendingRunsPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".pending");
}

// How many of the latest runs the weak-key practice weighs.
inline constexpr int kRecentRuns = 50;

// The module's entry point: a history on the file `databasePath` (UTF-8),
// owned by the caller; its folder is made where `makesFolder`. The module
// is kelvane-history.
using OpenHistory = RunHistory* (*)(const char* databasePath, bool makesFolder);
inline constexpr char kOpenHistorySymbol[] = "kelvane_open_history";

} // namespace kelvane

#pragma once
// The history module is opened when the program first needs it: the first
// run recorded, the 成绩记录 window first opened, or the first Start with
// the weak-key practice ticked; at once when runs of an earlier session wait
// in the pending file beside the history. Until then the executable maps no
// Qt SQL. The module is loaded on a thread of its own (a QThread, like every
// background job of the history); what is asked meanwhile is held and handed
// over once it is there.

#include "history/runhistory.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

namespace kelvane {

class HistoryOnDemand final : public QObject, public RunHistory {
public:
    // Finds the module's entry point; runs on the loading thread and may
    // return null (no module: nothing is kept, figures come back empty).
    using FindModule = std::function<OpenHistory()>;
    // Runs the loading job: on a thread of its own in the program, at once
    // in tests. The job hands its result back through the event loop.
    using RunLoading = std::function<void(std::function<void()> job)>;

    // `makesFolder`: the file's folder is made when missing (installed).
    HistoryOnDemand(QString databasePath, bool makesFolder, FindModule find, RunLoading run = {});
    ~HistoryOnDemand() override;
    HistoryOnDemand(const HistoryOnDemand&) = delete;
    HistoryOnDemand& operator=(const HistoryOnDemand&) = delete;

    void record(const RunRecord& run) override;
    void recentFigures(FiguresReady ready) override;
    void recentItemFigures(int style, ItemFiguresReady ready) override;
    void showWindow(QWidget* parent, const HistoryWindowServices& services) override;
    // Waits for a module still loading, then lets it write what it holds.
    void close() override;

    bool loadingStarted() const { return m_loading; }

private:
    void load();
    void attach();

    QString m_path;
    bool m_makesFolder;
    FindModule m_find;
    RunLoading m_run;
    std::unique_ptr<QThread> m_thread; // the loading, in the program
    OpenHistory m_found = nullptr;     // written by the loading job before it posts
    std::unique_ptr<RunHistory> m_backend;
    bool m_loading = false;
    bool m_attached = false;
    bool m_closed = false;
    std::vector<RunRecord> m_held;
    std::vector<FiguresReady> m_waiting;
    QPointer<QWidget> m_windowParent;
    HistoryWindowServices m_windowServices;
    bool m_windowWanted = false;
};

} // namespace kelvane

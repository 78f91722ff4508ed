// The module kelvane-history: Qt SQL and the run history, opened by the
// program when a run is first recorded, the 成绩记录 window first opened, or
// a run first started with the weak-key practice ticked.
#include "history/runhistory.h"
#include "historystore/historystore.h"
#include "historywindow/historywindow.h"

#include <QPointer>

namespace kelvane {
namespace {

class ModuleHistory final : public RunHistory {
public:
    ModuleHistory(const QString& path, bool makesFolder) : m_store(path, nullptr, makesFolder) {}
    ~ModuleHistory() override { delete m_window; } // it reads m_store

    void record(const RunRecord& run) override { m_store.record(run); }
    void recentFigures(FiguresReady ready) override
    {
        m_store.recentFigures(kRecentRuns, std::move(ready));
    }
    void recentItemFigures(int style, ItemFiguresReady ready) override
    {
        m_store.recentItemFigures(style, kRecentRuns, std::move(ready));
    }
    void showWindow(QWidget* parent, const HistoryWindowServices& services) override
    {
        if (m_window == nullptr || m_window->parentWidget() != parent) {
            HistoryWindowContext context;
            context.store = &m_store;
            context.dialogs = services.dialogs;
            context.saveFile = services.saveFile;
            context.exportFolder = services.exportFolder;
            context.weakKeysItem = services.weakKeysItem;
            context.readInBackground = true;
            delete m_window;
            m_window = new HistoryWindow(std::move(context), parent);
        } else {
            m_window->reload();
        }
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    void close() override { m_store.close(); }

private:
    HistoryStore m_store;
    // Owned by its parent, the main window, which outlives this history;
    // gone with it otherwise.
    QPointer<HistoryWindow> m_window;
};

} // namespace
} // namespace kelvane

extern "C" Q_DECL_EXPORT kelvane::RunHistory* kelvane_open_history(const char* databasePath,
                                                                   bool makesFolder)
{
    return new kelvane::ModuleHistory(QString::fromUtf8(databasePath), makesFolder);
}

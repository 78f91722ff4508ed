// The module kelvane-history: Qt SQL and the run history, opened by the
// program when a run is first recorded, the 成绩记录 window first opened, or
// a run first started with the weak-key practice ticked.
#include "history/historystore.h"
#include "history/runhistory.h"

namespace kelvane {
namespace {

class ModuleHistory final : public RunHistory {
public:
    explicit ModuleHistory(const QString& path) : m_store(path) {}

    void record(const RunRecord& run) override { m_store.record(run); }
    void recentFigures(FiguresReady ready) override
    {
        m_store.recentFigures(kRecentRuns, std::move(ready));
    }
    void showWindow(QWidget*) override {}
    void close() override { m_store.flush(); }

private:
    HistoryStore m_store;
};

} // namespace
} // namespace kelvane

extern "C" Q_DECL_EXPORT kelvane::RunHistory* kelvane_open_history(const char* databasePath)
{
    return new kelvane::ModuleHistory(QString::fromUtf8(databasePath));
}

#pragma once
// The 成绩记录 window: a summary of every recorded run, a chart of speed
// and accuracy over time, the runs as a sortable table, the keyboard as a
// heat map of misses or reaction times, the five weakest keys, export to
// CSV and clearing the history. It reads the file through a connection of
// its own and reads it again whenever the store has recorded a run.

#include "history/historyreader.h"

#include <QDateTime>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QTableView;
class QValueAxis;

namespace kelvane {

class Dialogs;
class HeatMap;
class HistoryStore;
class RunTableModel;

struct HistoryWindowContext {
    HistoryStore* store = nullptr;
    Dialogs* dialogs = nullptr;
    // Writes a whole file safely (the program's saveFile); false when
    // nothing was written.
    std::function<bool(const QString& path, const QByteArray& bytes)> saveFile;
    // The wall clock: the ranges 最近7天 and 最近30天 end now.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Where 导出CSV… suggests writing.
    QString exportFolder;
    // The per-key sums (a few hundred milliseconds over ten thousand runs)
    // are taken on a thread of their own, so the window is drawn first and
    // stays responsive; the heat map and the weakest keys follow. Unset:
    // at once, on the window's thread.
    bool sumKeysInBackground = false;
};

class HistoryWindow final : public QWidget {
public:
    enum class Range { Week, Month, All };

    explicit HistoryWindow(HistoryWindowContext context, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // Reads the history again and shows it.
    void reload();

    void setRange(Range range);
    // A display style's index, or -1 for every style.
    void setStyleFilter(int style);
    void setHeatMeasureReaction(bool reaction);

    // 导出CSV… and 清除记录…, as their buttons run them.
    void exportCsv();
    void clearHistory();

    // The file 导出CSV… writes: runs, then per-key figures, UTF-8 with a
    // byte-order mark, fields quoted as RFC 4180 asks.
    QByteArray csv() const;

    // For the tests and the checks from outside.
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* noticeLabel() const { return m_notice; }
    QLabel* weakestLabel() const { return m_weakest; }
    QTableView* table() const { return m_table; }
    QLineSeries* speedSeries() const { return m_speed; }
    QLineSeries* accuracySeries() const { return m_accuracy; }
    HeatMap* heatMap() const { return m_heatMap; }
    QComboBox* styleBox() const { return m_styleBox; }

private:
    void build();
    RunFilter filter() const;
    void showSummary();
    void showStyles();
    void showRuns();
    void showKeys();
    void applyKeys(const std::vector<KeyFigures>& figures,
                   const std::map<int, std::vector<PressedInstead>>& pressedInstead);
    void showHealth();
    QString databasePath() const;

    HistoryWindowContext m_context;
    std::unique_ptr<HistoryReader> m_reader;
    struct KeyJob {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<KeyJob> m_keyJobs;
    int m_keysAsked = 0; // the latest sums asked for; older answers are dropped
    Range m_range = Range::All;
    int m_style = -1;

    QLabel* m_notice = nullptr;
    QLabel* m_summary = nullptr;
    QButtonGroup* m_ranges = nullptr;
    QComboBox* m_styleBox = nullptr;
    QChartView* m_chartView = nullptr;
    QLineSeries* m_speed = nullptr;
    QLineSeries* m_accuracy = nullptr;
    QDateTimeAxis* m_timeAxis = nullptr;
    QValueAxis* m_speedAxis = nullptr;
    QValueAxis* m_accuracyAxis = nullptr;
    RunTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    HeatMap* m_heatMap = nullptr;
    QLabel* m_heatLegend = nullptr;
    QLabel* m_weakest = nullptr;
};

} // namespace kelvane

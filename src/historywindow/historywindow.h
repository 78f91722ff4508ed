#pragma once
// The 成绩记录 window: a summary of every recorded run, a chart of speed
// and accuracy over time, the runs as a sortable table, the keyboard as a
// heat map of misses or reaction times, the five weakest keys, export to
// CSV and clearing the history. It reads the file through connections of
// its own, on threads of its own, and reads it again whenever the store
// has recorded a run; the window's thread never waits on the file.

#include "history/chartseries.h"
#include "historywindow/historyreader.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QHBoxLayout;
class QVBoxLayout;
class QAreaSeries;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QTableView;
class QThread;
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
    // 按薄弱键出题: while it is ticked the window says so (none: never).
    QAction* weakKeysItem = nullptr;
    // Every read runs on a thread of the window's own while the window says
    // it is reading: the runs (and the reading for an export) on one, one
    // job after another, the per-key sums beside them on another; the
    // answers are shown as they come. Unset (tests): at once, on the
    // window's thread, the runs first.
    bool readInBackground = false;
};

class HistoryWindow final : public QWidget {
public:
    enum class Range { Week, Month, All };

    explicit HistoryWindow(HistoryWindowContext context, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // Reads the history again and shows it (as it comes, when in the
    // background).
    void reload();
    // Reading or clearing is under way; the window says so meanwhile.
    bool busy() const { return m_runsPending || m_keysPending || m_clearing; }

    void setRange(Range range);
    // A display style's index, or -1 for every style.
    void setStyleFilter(int style);
    // The kind of practice (the keys, or one of the Chinese drills), or
    // every kind.
    void setKindFilter(std::optional<RunKind> kind);
    void setHeatMeasureReaction(bool reaction);

    // 导出CSV… and 清除记录…, as their buttons run them; both return at once
    // when in the background and finish later.
    void exportCsv();
    void clearHistory();

    // The file 导出CSV… writes: runs, then per-key figures, UTF-8 with a
    // byte-order mark, fields quoted as RFC 4180 asks. Reads on the calling
    // thread.
    QByteArray csv() const;

    // For the tests and the checks from outside.
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* noticeLabel() const { return m_notice; }
    QLabel* statusLabel() const { return m_status; }
    // Shown while 按薄弱键出题 is ticked.
    QLabel* weakKeysModeLabel() const { return m_weakKeysMode; }
    QLabel* weakestLabel() const { return m_weakest; }
    QLabel* heatLegendLabel() const { return m_heatLegend; }
    QTableView* table() const { return m_table; }
    QLineSeries* speedSeries() const { return m_speed; }
    QLineSeries* accuracySeries() const { return m_accuracy; }
    QScatterSeries* weakKeyRunsSeries() const { return m_weakKeyRuns; }
    HeatMap* heatMap() const { return m_heatMap; }
    QComboBox* styleBox() const { return m_styleBox; }
    QComboBox* kindBox() const { return m_kindBox; }
    // The Chinese drills' figures under the summary, and their weakest
    // radicals and characters beside the weakest keys.
    QLabel* drillFiguresLabel() const { return m_drillFigures; }
    // The weakest items of a kind that keeps them (runKindRow(kind).items).
    QLabel* weakestItemsLabel(RunKind kind) const;
    QLabel* weakestRadicalsLabel() const { return weakestItemsLabel(RunKind::Radicals); }
    QLabel* weakestCharactersLabel() const { return weakestItemsLabel(RunKind::Characters); }
    QChartView* chartView() const { return m_chartView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RunsRead;
    struct KeysRead;

    void build();
    void buildHeading(QVBoxLayout* layout);
    QHBoxLayout* buildControls();
    QChartView* buildChart();
    QVBoxLayout* buildSide();
    QTableView* buildTable();
    // Enter in the table: sorts by the focused cell's column, from the top
    // down, or the other way when it is sorted so already.
    void sortByFocusedColumn();
    // The table's order, told to screen readers.
    void describeSort();
    RunFilter filter() const;
    // Asks the reading thread for the runs and keys of the current filter,
    // and with `whole` the summary and styles too; older questions' answers
    // are dropped.
    void ask(bool whole);
    // Runs `job` on a reading thread (or at once): the runs' and the
    // export's, or the per-key sums'.
    enum class Lane { Runs, Keys };
    void post(std::function<void()> job, Lane lane = Lane::Runs);
    // From a job: runs `show` on the window's thread (or at once).
    void deliver(std::function<void()> show);
    void applyRuns(RunsRead read);
    void showSummary(const HistorySummary& s);
    void showStyles(const std::vector<std::pair<int, QString>>& styles);
    void showRuns(std::vector<StoredRun> rows, const ChartSeries& chart);
    // The chart's text form, its accessible description.
    void describeChart(const ChartSeries& chart);
    void applyKeys(const std::vector<KeyFigures>& figures,
                   const std::map<TargetCode, std::vector<PressedInstead>>& pressedInstead);
    void showHealth();
    void showDrill(const DrillSummary& drill);
    // Green and red of the heat map: miss rates, or the reaction times in
    // milliseconds of the fastest and the slowest key.
    void showHeatLegend();
    void showStatus();
    QString databasePath() const;

    HistoryWindowContext m_context;
    QThread* m_readThread = nullptr;
    QObject* m_reads = nullptr; // lives on m_readThread; jobs run through it
    QThread* m_keysThread = nullptr;
    QObject* m_keyReads = nullptr; // lives on m_keysThread
    // The latest question, as the jobs see it: one that is no longer the
    // latest stops between its queries. Shared with the jobs.
    std::shared_ptr<std::atomic<int>> m_latest = std::make_shared<std::atomic<int>>(0);
    int m_asked = 0;
    bool m_wholePending = false;
    bool m_runsPending = false;
    bool m_keysPending = false;
    bool m_clearing = false;
    bool m_shownOnce = false;
    QString m_runsProblem;
    QString m_keysProblem;
    Range m_range = Range::All;
    int m_style = -1;
    std::optional<RunKind> m_kind;

    QLabel* m_notice = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_weakKeysMode = nullptr;
    QButtonGroup* m_ranges = nullptr;
    QComboBox* m_styleBox = nullptr;
    QComboBox* m_kindBox = nullptr;
    QLabel* m_drillFigures = nullptr;
    std::vector<std::pair<RunKind, QLabel*>> m_weakestItems; // a list a kind, in kRunKinds' order
    QChartView* m_chartView = nullptr;
    QLineSeries* m_speed = nullptr;
    QLineSeries* m_accuracy = nullptr;
    QAreaSeries* m_speedBand = nullptr;
    QAreaSeries* m_accuracyBand = nullptr;
    QScatterSeries* m_weakKeyRuns = nullptr;
    QDateTimeAxis* m_timeAxis = nullptr;
    QValueAxis* m_speedAxis = nullptr;
    QValueAxis* m_accuracyAxis = nullptr;
    RunTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    HeatMap* m_heatMap = nullptr;
    QLabel* m_heatLegend = nullptr;
    QLabel* m_weakest = nullptr;
    QLabel* m_weakestRule = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_clearButton = nullptr;
};

} // namespace kelvane

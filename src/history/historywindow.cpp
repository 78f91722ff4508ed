/*
 * Shows the run history in one window: a summary line, range and style filters, a chart of speed
 * and accuracy over time, a key heat map with the weakest keys, and a sortable table of runs, plus
 * CSV export and clearing. Every read starts in ask(), which numbers the request, stores that
 * number in the shared latest counter and posts a job. The job runs on a background thread's
 * QObject when readInBackground is set, or inline otherwise. It opens its own HistoryReader, reads
 * the runs and then the key figures, and delivers each half back to the window. There applyRuns
 * and the keys callback drop any result whose number is no longer m_asked. Pending flags drive the
 * status label, and the two problem texts together with the store's health drive the red notice.
 */
#include "history/historywindow.h"

#include "engine/numbers.h"
#include "history/heatmap.h"
#include "history/historystore.h"
#include "history/historytable.h"
#include "platform/services.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

// Formats a span of milliseconds, with negatives clamped to zero; seconds are dropped only when
// there are hours and no tenths. For example, 3,723,456 ms gives hours 1, minutes 2, seconds 3 and
// tenths 4, so "1小时02分03.4秒", or "1小时02分" without tenths; 65,000 ms without tenths gives "1分05秒".
QString duration(qint64 ms, bool withTenths)
{
    ms = std::max<qint64>(ms, 0);
    const qint64 hours = ms / 3600000;
    const qint64 minutes = ms / 60000 % 60;
    const qint64 seconds = ms / 1000 % 60;
    if (hours > 0 && !withTenths) {
        return QStringLiteral("%1小时%2分").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
    }
    if (hours > 0) {
        return QStringLiteral("%1小时%2分%3.%4秒")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(seconds, 2, 10, QLatin1Char('0'))
            .arg(ms / 100 % 10);
    }
    if (withTenths) {
        return QStringLiteral("%1分%2.%3秒")
            .arg(minutes)
            .arg(seconds, 2, 10, QLatin1Char('0'))
            .arg(ms / 100 % 10);
    }
    return QStringLiteral("%1分%2秒").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

// For example, 12.0000000001 prints as "12" and 12.34 as "12.3".
QString number(double value)
{
    // Whole numbers as they are, others with one decimal.
    return std::fabs(value - std::round(value)) < 1e-9 ? QString::number(std::llround(value))
                                                       : QString::number(value, 'f', 1);
}

QString optionalNumber(const std::optional<double>& value, const QString& unit)
{
    // An empty value shows as a dash, with no unit.
    return value ? number(*value) + unit : QStringLiteral("—");
}

// Maps the recorded word for how a run ended to its caption; any word not in the table is returned
// unchanged.
QString endedByText(const QString& endedBy)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"total", "到达总数"}, {"stop", "停止"}, {"exit", "退出"}, {"close", "关闭窗口"}};
    for (const auto& [word, name] : kNames) {
        if (endedBy == QLatin1String(word)) {
            return QString::fromUtf8(name);
        }
    }
    return endedBy;
}

// A label's text, told to screen readers too: the labels that change are
// named for what they hold (总结, 提示, …), and their text is described.
void say(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleDescription(text);
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Defined further down in this same unnamed namespace, so that both csv() and the export job can
// build the file from a database path alone.
QByteArray csvOf(const QString& databasePath);

} // namespace

// The runs as the table lists them; sorting reorders the rows in place.
class RunTableModel final : public QAbstractTableModel {
public:
    // The order of the enumerators is the column order, and it indexes kHeaders; ColumnCount is
    // the number of columns.
    enum Column { Started, Style, Level, Total, Hits, Accuracy, Time, Speed, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // `localOffset`: the UTC offset here, in seconds; a run typed in
    // another says its own.
    void setRows(std::vector<RunRow> rows, int localOffset)
    {
        // The rows are sorted inside the reset by the current column and order, so a fresh reading
        // comes in already ordered as the header shows.
        beginResetModel();
        m_rows = std::move(rows);
        m_localOffset = localOffset;
        sortRows();
        endResetModel();
    }
    // True when any row's start has a UTC offset other than the local one; showRuns then widens
    // the date column to fit the zone abbreviation.
    bool showsOffsets() const
    {
        return std::any_of(m_rows.begin(), m_rows.end(),
                           [this](const RunRow& row) { return showsOffset(row); });
    }
    const std::vector<RunRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: a valid parent has no children.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal header has text; a section out of range gets an empty variant.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        static const char* const kHeaders[ColumnCount] = {
            "日期和时间", "风格", "级别", "总数", "击中", "正确率", "用时", "速度（个/分）"};
        return section >= 0 && section < ColumnCount ? QString::fromUtf8(kHeaders[section])
                                                     : QVariant();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid index or a row past the end gives no data.
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const RunRow& row = m_rows[static_cast<std::size_t>(index.row())];
        if (role == Qt::TextAlignmentRole) {
            // The date and style columns are left-aligned and the numeric columns right-aligned.
            return index.column() <= Style ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (index.column()) {
        case Started: {
            QString text = row.started.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            // Only rows typed in another zone carry the abbreviation, so local rows stay short.
            if (showsOffset(row)) {
                text += QLatin1Char(' ') + row.started.timeZoneAbbreviation();
            }
            return text;
        }
        case Style:
            return row.styleCaption;
        case Level:
            return row.level;
        case Total: // as the panel shows it, a fraction too
            return QString::fromStdString(withSignBlank(row.total)).trimmed();
        case Hits:
            return row.hits;
        case Accuracy:
            // An empty text field means the run has no value, and the cell stays blank rather than
            // showing 0.
            return row.accuracy.isEmpty() ? QString()
                                          : number(row.accuracyValue) + QLatin1Char('%');
        case Time:
            return duration(row.runMs, true);
        case Speed:
            return row.speed.isEmpty() ? QString() : number(row.speedValue);
        default:
            return {};
        }
    }
    // Keeps the column and order for later setRows calls, then reorders between the layout signals
    // so attached views redraw.
    void sort(int column, Qt::SortOrder order) override
    {
        m_column = column;
        m_order = order;
        Q_EMIT layoutAboutToBeChanged();
        sortRows();
        Q_EMIT layoutChanged();
    }

private:
    void sortRows()
    {
        // Each sort key pairs a number with a text. Numeric levels compare by value; any other
        // level gets 0.0 and compares by its text. For example, levels "3", "A" and "1" ascending
        // give (0,"A"), (1,""), (3,""), so a non-numeric level sorts before the positive numeric
        // ones.
        const auto key = [this](const RunRow& row) -> std::pair<double, QString> {
            switch (m_column) {
            case Style:
                return {static_cast<double>(row.style), {}};
            case Level: {
                bool isNumber = false;
                const double level = row.level.toDouble(&isNumber);
                return isNumber ? std::pair{level, QString()} : std::pair{0.0, row.level};
            }
            case Total:
                return {row.total, {}};
            case Hits:
                return {static_cast<double>(row.hits), {}};
            case Accuracy:
                return {row.accuracyValue, {}};
            case Time:
                return {static_cast<double>(row.runMs), {}};
            case Speed:
                return {row.speedValue, {}};
            // This branch catches any column not listed, including indexes out of range.
            default: // in the order recorded: a clock set back does not reorder
                return {static_cast<double>(row.id), {}};
            }
        };
        if (m_column == Started) { // the ids alone, unique: quick over many rows
            std::sort(m_rows.begin(), m_rows.end(), [this](const RunRow& a, const RunRow& b) {
                return m_order == Qt::AscendingOrder ? a.id < b.id : a.id > b.id;
            });
            return;
        }
        // Equal keys keep the latest recorded first, whatever the direction.
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const RunRow& a, const RunRow& b) {
            const auto ka = key(a);
            const auto kb = key(b);
            if (ka != kb) {
                return m_order == Qt::AscendingOrder ? ka < kb : kb < ka;
            }
            return a.id > b.id;
        });
    }
    bool showsOffset(const RunRow& row) const
    {
        // A run without a valid start never shows an offset.
        return row.started.isValid() && row.started.offsetFromUtc() != m_localOffset;
    }

    std::vector<RunRow> m_rows;
    int m_localOffset = 0;
    // The defaults match the sort indicator that build() sets on the header: the date column,
    // descending.
    int m_column = Started;
    Qt::SortOrder m_order = Qt::DescendingOrder;
};

// What one job read for the window: the runs of a filter, and with a
// whole reading the summary and the styles.
struct HistoryWindow::RunsRead {
    // The request number this reading answers; applyRuns ignores it unless it still equals
    // m_asked.
    int asked = 0;
    // The summary and styles are filled only when this is true.
    bool whole = false;
    HistorySummary summary;
    std::vector<std::pair<int, QString>> styles;
    std::vector<RunRow> runs;
    ChartSeries chart; // drawn from `runs` there too
    // The reader's problem text, shown in the notice through showHealth.
    QString problem;
};

// The second half of a job: the per-key figures and wrong presses under the same filter as the
// runs.
struct HistoryWindow::KeysRead {
    int asked = 0;
    std::vector<KeyFigures> figures;
    std::map<TargetCode, std::vector<PressedInstead>> pressed;
    QString problem;
};

HistoryWindow::HistoryWindow(HistoryWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("Kelvane - 成绩记录"));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // With reading in the background, a plain QObject lives on a dedicated thread, and jobs queued
    // to it run there.
    if (m_context.readInBackground) {
        m_readThread = new QThread;
        m_readThread->setObjectName(QStringLiteral("history window"));
        m_reads = new QObject;
        m_reads->moveToThread(m_readThread);
        m_readThread->start();
    }
    // The widgets must exist before the first reload, because ask() writes to the summary, heat
    // map and status.
    build();
    if (m_context.store != nullptr) {
        // A closed window is read afresh when shown again (RunHistory::
        // showWindow): not after every run meanwhile.
        connect(m_context.store, &HistoryStore::recorded, this, [this] {
            if (isVisible()) {
                reload();
            }
        });
        // A change in the store's health only rewrites the notice; it starts no read.
        connect(m_context.store, &HistoryStore::healthChanged, this, &HistoryWindow::showHealth);
    }
    reload();
}

HistoryWindow::~HistoryWindow()
{
    // Setting -1 makes current() false in any job under way, because no request ever has that
    // number.
    if (m_readThread != nullptr) {
        // A job under way stops at its next query; those queued are dropped.
        m_latest->store(-1);
        m_readThread->quit();
        m_readThread->wait();
        // The reads object is deleted only after wait() has returned and the thread no longer runs
        // it.
        delete m_reads;
        delete m_readThread;
    }
}

void HistoryWindow::post(std::function<void()> job)
{
    // Without a background thread the job runs at once, so ask() has applied its results before it
    // returns.
    if (m_reads != nullptr) {
        QMetaObject::invokeMethod(m_reads, std::move(job), Qt::QueuedConnection);
    } else {
        job();
    }
}

void HistoryWindow::deliver(std::function<void()> show)
{
    // Results are queued to this window's thread, where the widgets may be touched.
    if (m_reads != nullptr) {
        // Dropped if the window is gone by then.
        QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
    } else {
        show();
    }
}

QString HistoryWindow::databasePath() const
{
    // With no store the path is empty.
    return m_context.store != nullptr ? m_context.store->databasePath() : QString();
}

void HistoryWindow::build()
{
    auto* layout = new QVBoxLayout(this);

    m_notice = new QLabel(this);
    m_notice->setAccessibleName(QStringLiteral("提示"));
    m_notice->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_notice->setWordWrap(true);
    // The notice stays hidden until showHealth has something to say.
    m_notice->hide();
    layout->addWidget(m_notice);

    m_summary = new QLabel(this);
    m_summary->setAccessibleName(QStringLiteral("总结"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_summary);

    auto* controls = new QHBoxLayout;
    m_ranges = new QButtonGroup(this);
    const std::pair<Range, const char*> ranges[] = {
        {Range::Week, "最近7天"}, {Range::Month, "最近30天"}, {Range::All, "全部"}};
    for (const auto& [range, caption] : ranges) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setCheckable(true);
        button->setChecked(range == m_range);
        // Each button's id is its Range value, so idClicked can cast it straight back.
        m_ranges->addButton(button, static_cast<int>(range));
        controls->addWidget(button);
    }
    connect(m_ranges, &QButtonGroup::idClicked, this,
            [this](int id) { setRange(static_cast<Range>(id)); });
    controls->addSpacing(12);
    controls->addWidget(new QLabel(QStringLiteral("风格："), this));
    m_styleBox = new QComboBox(this);
    m_styleBox->setAccessibleName(QStringLiteral("风格"));
    m_styleBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires only on the user's choice, so the setCurrentIndex calls in showStyles and
    // setStyleFilter do not start another read.
    connect(m_styleBox, &QComboBox::activated, this,
            [this](int index) { setStyleFilter(m_styleBox->itemData(index).toInt()); });
    controls->addWidget(m_styleBox);
    // In the row of controls, whose height its text never changes: the
    // chart is not laid out again when it comes and goes.
    controls->addSpacing(12);
    m_status = new QLabel(this);
    m_status->setAccessibleName(QStringLiteral("状态"));
    m_status->setStyleSheet(QStringLiteral("color: #505050;"));
    controls->addWidget(m_status);
    // The stretch pushes the export and clear buttons to the right edge.
    controls->addStretch(1);
    m_exportButton = new QPushButton(QStringLiteral("导出CSV…"), this);
    connect(m_exportButton, &QPushButton::clicked, this, &HistoryWindow::exportCsv);
    controls->addWidget(m_exportButton);
    m_clearButton = new QPushButton(QStringLiteral("清除记录…"), this);
    connect(m_clearButton, &QPushButton::clicked, this, &HistoryWindow::clearHistory);
    controls->addWidget(m_clearButton);
    layout->addLayout(controls);

    auto* middle = new QHBoxLayout;
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The series and axes are parented to the chart; showRuns later fills the series and sets the
    // time and speed ranges.
    m_speed = new QLineSeries(chart);
    m_speed->setName(QStringLiteral("打字速度 (个/分)"));
    m_accuracy = new QLineSeries(chart);
    m_accuracy->setName(QStringLiteral("正确率 (%)"));
    chart->addSeries(m_speed);
    chart->addSeries(m_accuracy);
    m_timeAxis = new QDateTimeAxis(chart);
    m_timeAxis->setTickCount(5);
    // Until the runs come: the last day, not 1970.
    m_timeAxis->setFormat(QStringLiteral("MM-dd HH:mm"));
    m_timeAxis->setRange(m_context.now().addDays(-1), m_context.now());
    m_speedAxis = new QValueAxis(chart);
    m_speedAxis->setTitleText(QStringLiteral("打字速度 (个/分)"));
    m_speedAxis->setLabelFormat(QStringLiteral("%d"));
    m_accuracyAxis = new QValueAxis(chart);
    m_accuracyAxis->setTitleText(QStringLiteral("正确率 (%)"));
    m_accuracyAxis->setLabelFormat(QStringLiteral("%d"));
    // The accuracy axis stays fixed at 0 to 100; only the speed axis is rescaled per reading.
    m_accuracyAxis->setRange(0, 100);
    chart->addAxis(m_timeAxis, Qt::AlignBottom);
    chart->addAxis(m_speedAxis, Qt::AlignLeft);
    chart->addAxis(m_accuracyAxis, Qt::AlignRight);
    m_speed->attachAxis(m_timeAxis);
    m_speed->attachAxis(m_speedAxis);
    m_accuracy->attachAxis(m_timeAxis);
    m_accuracy->attachAxis(m_accuracyAxis);
    m_chartView = new QChartView(chart, this);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumSize(360, 260);
    middle->addWidget(m_chartView, 1);

    auto* right = new QVBoxLayout;
    auto* heatBox = new QGroupBox(QStringLiteral("按键热力图"), this);
    auto* heatLayout = new QVBoxLayout(heatBox);
    m_heatMap = new HeatMap(heatBox);
    heatLayout->addWidget(m_heatMap, 0, Qt::AlignHCenter);
    auto* measures = new QHBoxLayout;
    auto* byMisses = new QRadioButton(QStringLiteral("按失误率"), heatBox);
    auto* byReaction = new QRadioButton(QStringLiteral("按反应时间"), heatBox);
    byMisses->setChecked(true);
    // Only the reaction button is connected: the two radio buttons share a parent and exclude each
    // other, so its toggled signal fires in both directions.
    connect(byReaction, &QRadioButton::toggled, this,
            [this](bool on) { setHeatMeasureReaction(on); });
    measures->addWidget(byMisses);
    measures->addWidget(byReaction);
    measures->addStretch(1);
    m_heatLegend = new QLabel(heatBox);
    measures->addWidget(m_heatLegend);
    heatLayout->addLayout(measures);
    right->addWidget(heatBox);
    auto* weakBox = new QGroupBox(QStringLiteral("最需练习的键"), this);
    auto* weakLayout = new QVBoxLayout(weakBox);
    m_weakest = new QLabel(weakBox);
    m_weakest->setAccessibleName(QStringLiteral("最需练习的键"));
    m_weakest->setWordWrap(true);
    weakLayout->addWidget(m_weakest);
    right->addWidget(weakBox);
    right->addStretch(1);
    middle->addLayout(right);
    layout->addLayout(middle, 3);

    m_model = new RunTableModel(this);
    m_table = new QTableView(this);
    m_table->setAccessibleName(QStringLiteral("练习记录"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The indicator is set before sorting is enabled, so the sort that enabling triggers asks for
    // the date column descending, the model's own default.
    m_table->horizontalHeader()->setSortIndicator(RunTableModel::Started, Qt::DescendingOrder);
    m_table->setWordWrap(false);
    // Widths from the texts the columns hold: fitting them to the contents
    // would measure every one of thousands of rows.
    const QFontMetrics metrics(m_table->font());
    // The 24 pixels leave room for cell padding beyond the sample text.
    const auto widthOf = [&](const QString& text) { return metrics.horizontalAdvance(text) + 24; };
    QHeaderView* header = m_table->horizontalHeader();
    // The style column takes whatever width the fixed columns leave.
    header->setSectionResizeMode(RunTableModel::Style, QHeaderView::Stretch);
    const std::pair<int, const char*> samples[] = {
        {RunTableModel::Started, "0000-00-00 00:00"}, {RunTableModel::Level, "级别00"},
        {RunTableModel::Total, "总数0000"},           {RunTableModel::Hits, "击中0000"},
        {RunTableModel::Accuracy, "正确率000"},       {RunTableModel::Time, "0小时00分00.0秒"},
        {RunTableModel::Speed, "速度（个/分）"}};
    for (const auto& [column, sample] : samples) {
        header->resizeSection(column, widthOf(QString::fromUtf8(sample)));
    }
    m_table->setSortingEnabled(true);
    layout->addWidget(m_table, 2);

    // Sets the heat map and legend to match the miss-rate button checked above.
    setHeatMeasureReaction(false);
    resize(1000, 700);
}

RunFilter HistoryWindow::filter() const
{
    RunFilter filter;
    // An m_style of -1 is the all-styles entry that showStyles puts first.
    filter.style = m_style;
    if (m_range != Range::All) {
        // Week and Month count back 7 or 30 days from the context's clock; All sets no start.
        filter.since = m_context.now().addDays(m_range == Range::Week ? -7 : -30);
    }
    return filter;
}

void HistoryWindow::reload()
{
    // A reload is always a whole reading, summary and styles included.
    ask(true);
}

void HistoryWindow::ask(bool whole)
{
    // A whole reading still on its way is asked again whole, or its
    // summary would never come.
    whole = whole || m_wholePending;
    // Each call gets a new number. The job checks it against the shared counter, and the results
    // check it against m_asked, so only the latest request is ever shown.
    const int asked = ++m_asked;
    m_latest->store(asked);
    m_wholePending = whole;
    m_runsPending = true;
    m_keysPending = true;
    // The summary says it is reading only until the first whole reading is shown; later reloads
    // keep the old summary in view.
    if (!m_shownOnce) {
        say(m_summary, QStringLiteral("正在读取成绩记录…"));
    }
    m_heatMap->setCalculating(true);
    say(m_weakest, QStringLiteral("计算中…"));
    showStatus();
    // With no store, an empty whole reading is delivered, so the summary reports no runs and the
    // key panels empty out.
    if (m_context.store == nullptr) {
        deliver([this, asked] { applyRuns({asked, true, {}, {}, {}, {}}); });
        deliver([this, asked] {
            if (asked == m_asked) {
                m_keysPending = false;
                m_keysProblem.clear();
                applyKeys({}, {});
                showStatus();
            }
        });
        return;
    }
    // The path, clock and filter are copied now, so the job reads no window members from the other
    // thread.
    const QString path = databasePath();
    const QDateTime now = m_context.now();
    const RunFilter runs = filter();
    post([this, latest = m_latest, asked, whole, path, now, runs] {
        // Compares the shared counter, which a newer ask() or the destructor may have changed
        // meanwhile.
        const auto current = [&] { return latest->load() == asked; };
        if (!current()) {
            return;
        }
        const HistoryReader reader(path); // a connection of this thread's own
        RunsRead read;
        read.asked = asked;
        read.whole = whole;
        if (whole) {
            read.summary = reader.summary(now);
            read.styles = reader.styles();
        }
        read.runs = reader.runs(runs);
        read.chart = chartSeries(read.runs);
        read.problem = reader.problemText();
        // The runs are delivered before the keys are read, so the table and chart appear while the
        // key figures are still being computed.
        deliver([this, read = std::move(read)]() mutable { applyRuns(std::move(read)); });
        // A second check between the halves skips the key queries once a newer request exists.
        if (!current()) {
            return;
        }
        KeysRead keys;
        keys.asked = asked;
        keys.figures = reader.keyFigures(runs);
        keys.pressed = reader.pressedInstead(runs);
        keys.problem = reader.problemText();
        deliver([this, keys = std::move(keys)] {
            // Key figures for an older request are dropped, as applyRuns drops its runs.
            if (keys.asked != m_asked) {
                return;
            }
            m_keysPending = false;
            m_keysProblem = keys.problem;
            applyKeys(keys.figures, keys.pressed);
            showHealth();
            showStatus();
        });
    });
}

void HistoryWindow::applyRuns(RunsRead read)
{
    if (read.asked != m_asked) {
        return;
    }
    m_runsPending = false;
    m_runsProblem = read.problem;
    // Only a whole reading brings the summary and styles; it also clears m_wholePending, so the
    // ask(false) below is not turned into another whole reading.
    if (read.whole) {
        m_wholePending = false;
        m_shownOnce = true;
        showSummary(read.summary);
        const int style = m_style;
        showStyles(read.styles);
        // showStyles has reset m_style to -1 because the chosen style no longer exists. The runs
        // just read were for that style, so they are dropped unshown and all styles are read.
        if (m_style != style) {
            // The chosen style's runs are gone: read every style's.
            showHealth();
            ask(false);
            return;
        }
    }
    showRuns(std::move(read.runs), read.chart);
    showHealth();
    showStatus();
}

void HistoryWindow::showStatus()
{
    // Clearing outranks reading the runs, which outranks computing the keys; with nothing pending
    // the label is empty.
    QString text;
    if (m_clearing) {
        text = QStringLiteral("正在清除记录…");
    } else if (m_runsPending) {
        text = QStringLiteral("正在读取成绩记录…");
    } else if (m_keysPending) {
        text = QStringLiteral("正在计算按键数据…");
    }
    say(m_status, text);
    // The clear button is disabled while a clear is under way.
    m_clearButton->setEnabled(!m_clearing);
}

void HistoryWindow::setRange(Range range)
{
    m_range = range;
    // Checks the matching button, for calls that did not come from a click.
    if (QAbstractButton* button = m_ranges->button(static_cast<int>(range))) {
        button->setChecked(true);
    }
    ask(false);
}

void HistoryWindow::setStyleFilter(int style)
{
    m_style = style;
    // Selects the matching entry when it exists; ask() runs whether or not it does.
    const int index = m_styleBox->findData(style);
    if (index >= 0) {
        m_styleBox->setCurrentIndex(index);
    }
    ask(false);
}

void HistoryWindow::setHeatMeasureReaction(bool reaction)
{
    m_heatMap->setMeasure(reaction ? HeatMap::Measure::ReactionTime : HeatMap::Measure::MissRate);
    m_heatLegend->setText(
        reaction ? QStringLiteral("绿：最快　红：最慢")
                 : QStringLiteral("绿：0%　红：%1% 及以上").arg(number(kFullRedMissRate * 100)));
}

void HistoryWindow::showHealth()
{
    // What the reading met first, then what the store knows: one line.
    QStringList lines;
    // The same text from both halves appears only once.
    for (const QString& problem : {m_runsProblem, m_keysProblem}) {
        if (!problem.isEmpty() && !lines.contains(problem)) {
            lines << problem;
        }
    }
    if (m_context.store != nullptr && m_context.store->health() != HistoryStore::Health::Ok) {
        lines << m_context.store->healthText();
    }
    say(m_notice, lines.join(QLatin1Char(' ')));
    // The notice hides when there is nothing to report.
    m_notice->setVisible(!lines.isEmpty());
}

void HistoryWindow::showSummary(const HistorySummary& s)
{
    // With no runs, the text tells an empty history apart from one that could not be read; this
    // relies on applyRuns setting m_runsProblem before it calls here.
    if (s.runs == 0) {
        say(m_summary, m_runsProblem.isEmpty()
                           ? QStringLiteral("还没有练习记录。完成一次练习后，成绩会记录在这里。")
                           : QStringLiteral("没有读出练习记录。"));
        return;
    }
    say(m_summary, QStringLiteral("共练习 %1 次，练习时间 %2；最好速度 %3，最近一次 %4；"
                                  "最近7天平均正确率 %5")
                       .arg(s.runs)
                       .arg(duration(s.totalMs, false))
                       .arg(optionalNumber(s.bestSpeed, QStringLiteral(" 个/分")))
                       .arg(optionalNumber(s.latestSpeed, QStringLiteral(" 个/分")))
                       .arg(optionalNumber(s.weekAccuracy, QStringLiteral("%"))));
}

void HistoryWindow::showStyles(const std::vector<std::pair<int, QString>>& styles)
{
    // Refilling the box fires no read, because only activated is connected.
    m_styleBox->clear();
    m_styleBox->addItem(QStringLiteral("全部风格"), -1);
    for (const auto& [style, caption] : styles) {
        m_styleBox->addItem(caption, style);
    }
    const int index = m_styleBox->findData(m_style);
    if (index < 0) {
        m_style = -1; // that style's runs are gone
    }
    // When the style is gone, the index is -1 and the all-styles entry at index 0 is selected.
    m_styleBox->setCurrentIndex(std::max(index, 0));
}

// Averages consecutive rows into at most `limit` chart points. For example, 250 rows with a limit
// of 100 give a group of (250 + 99) / 100 = 3, so 83 points of three rows and one of a single row.
// It also records the earliest and latest valid start and the highest averaged speed. It is also
// called on the job thread, and it touches only its arguments.
ChartSeries chartSeries(const std::vector<RunRow>& rows, std::size_t limit)
{
    ChartSeries chart;
    // With no rows the group is 1, the loop does nothing, and `first` stays invalid.
    const std::size_t group = std::max<std::size_t>(1, (rows.size() + limit - 1) / limit);
    chart.speed.reserve(static_cast<qsizetype>(rows.size() / group + 1));
    chart.accuracy.reserve(static_cast<qsizetype>(rows.size() / group + 1));
    for (std::size_t begin = 0; begin < rows.size(); begin += group) {
        const std::size_t end = std::min(rows.size(), begin + group);
        double time = 0;
        double speed = 0;
        double accuracy = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const RunRow& row = rows[i];
            time += static_cast<double>(row.started.toMSecsSinceEpoch());
            speed += row.speedValue;
            accuracy += row.accuracyValue;
            if (row.started.isValid()) {
                chart.first =
                    chart.first.isValid() ? std::min(chart.first, row.started) : row.started;
                chart.last = chart.last.isValid() ? std::max(chart.last, row.started) : row.started;
            }
        }
        const auto n = static_cast<double>(end - begin);
        chart.speed.append({time / n, speed / n});
        chart.accuracy.append({time / n, accuracy / n});
        chart.fastest = std::max(chart.fastest, speed / n);
    }
    return chart;
}

void HistoryWindow::showRuns(std::vector<RunRow> rows, const ChartSeries& chart)
{
    // The series are replaced whole; the rows themselves go to the model at the end, after the
    // chart has used them.
    m_speed->replace(chart.speed);
    m_accuracy->replace(chart.accuracy);
    // Few runs are drawn as dots too, so that a single run shows.
    m_speed->setPointsVisible(rows.size() <= 60);
    m_accuracy->setPointsVisible(rows.size() <= 60);

    QDateTime first = chart.first;
    QDateTime last = chart.last;
    // With no valid start, the axis shows the last day up to now.
    if (!first.isValid()) {
        first = m_context.now().addDays(-1);
        last = m_context.now();
    }
    // Spans under an hour are widened by half an hour on each side; for example, a single run at
    // 10:00 gives an axis from 09:30 to 10:30.
    if (first.secsTo(last) < 3600) {
        first = first.addSecs(-1800);
        last = last.addSecs(1800);
    }
    // Spans under a week show the time of day; longer spans show dates only.
    m_timeAxis->setFormat(first.daysTo(last) < 7 ? QStringLiteral("MM-dd HH:mm")
                                                 : QStringLiteral("yyyy-MM-dd"));
    m_timeAxis->setRange(first, last);
    // The speed axis reaches at least 10 and otherwise leaves 10% of headroom; for example, a
    // fastest point of 200 gives 220 before nice numbers round it.
    m_speedAxis->setRange(0, std::max(10.0, chart.fastest * 1.1));
    m_speedAxis->applyNiceNumbers();
    m_model->setRows(std::move(rows), m_context.now().offsetFromUtc());
    // The date column is widened to fit a zone abbreviation only when some row shows one.
    if (m_model->showsOffsets()) {
        const QFontMetrics metrics(m_table->font());
        m_table->horizontalHeader()->resizeSection(
            RunTableModel::Started,
            metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00 UTC+00:00")) + 24);
    }
}

void HistoryWindow::applyKeys(
    const std::vector<KeyFigures>& figures,
    const std::map<TargetCode, std::vector<PressedInstead>>& pressedInstead)
{
    // The heat map gets every figure; the list below names at most five keys.
    m_heatMap->setFigures(figures, pressedInstead);
    const std::vector<TargetCode> weakest = weakestKeys(figures, 5);
    if (weakest.empty()) {
        say(m_weakest, m_keysProblem.isEmpty() ? QStringLiteral("所选记录中还没有按键数据。")
                                               : QStringLiteral("没有读出按键数据。"));
        return;
    }
    QStringList lines;
    const std::vector<KeyFigures> keys = byWeakKey(figures); // a and A as one key
    for (const TargetCode target : weakest) {
        const auto found = std::find_if(keys.begin(), keys.end(),
                                        [&](const KeyFigures& f) { return f.target == target; });
        const KeyFigures& f = *found;
        QString line = QStringLiteral("%1　失误率 %2%")
                           .arg(QString::fromStdString(targetName(target)))
                           .arg(number(std::round(missRate(f) * 1000) / 10));
        // The mean reaction is added only when the figures have one.
        if (const auto mean = meanReactionMs(f)) {
            line += QStringLiteral("，平均反应 %1 毫秒").arg(qRound(*mean));
        }
        lines << line;
    }
    say(m_weakest, lines.join(QLatin1Char('\n')));
}

QByteArray HistoryWindow::csv() const
{
    // Reads on the calling thread; exportCsv builds the same bytes on the reading thread.
    return csvOf(databasePath());
}

namespace {

QByteArray csvOf(const QString& databasePath)
{
    const HistoryReader reader(databasePath);
    const QStringList runColumns = HistoryReader::exportColumns();
    const QStringList keyColumns = {QStringLiteral("目标"),
                                    QStringLiteral("目标代码"),
                                    QStringLiteral("出现"),
                                    QStringLiteral("击中"),
                                    QStringLiteral("失误"),
                                    QStringLiteral("失误率（%）"),
                                    QStringLiteral("平均反应（毫秒）"),
                                    QStringLiteral("常误按")};
    // Every record of the file has the same number of fields, the shorter
    // table's padded with empty ones.
    const auto width = static_cast<std::size_t>(std::max(runColumns.size(), keyColumns.size()));
    // The text starts with the UTF-8 byte order mark.
    std::string text = "\xEF\xBB\xBF";
    const auto line = [&](const QStringList& fields) {
        std::vector<std::string> row;
        for (const QString& field : fields) {
            row.push_back(utf8(field));
        }
        // Padding to `width` gives both tables the same field count.
        row.resize(width);
        text += csvLine(row);
    };
    line(runColumns);
    // The position of the 结束方式 column, whose recorded words are replaced by their captions.
    const int endedBy = static_cast<int>(runColumns.indexOf(QStringLiteral("结束方式")));
    for (QStringList row : reader.exportedRuns()) {
        row[endedBy] = endedByText(row[endedBy]);
        line(row);
    }
    // A record of empty fields separates the runs from the key table.
    line({});
    line(keyColumns);
    // The default filter is used here, so the key table does not follow the window's range or
    // style.
    const auto pressed = reader.pressedInstead({});
    for (const KeyFigures& f : reader.keyFigures({})) {
        QStringList instead;
        if (const auto found = pressed.find(f.target); found != pressed.end()) {
            for (const PressedInstead& p : found->second) {
                // Each wrong press is written as the key's name and a count joined by ×.
                instead << QStringLiteral("%1×%2")
                               .arg(QString::fromStdString(keyName(p.pressed)))
                               .arg(p.times);
            }
        }
        const auto mean = meanReactionMs(f);
        line({QString::fromStdString(targetName(f.target)), QString::number(number(f.target)),
              QString::number(f.shown), QString::number(f.hits), QString::number(f.misses),
              QString::number(missRate(f) * 100, 'f', 1),
              mean ? QString::number(qRound(*mean)) : QString(), instead.join(QLatin1Char(' '))});
    }
    return QByteArray::fromStdString(text);
}

} // namespace

void HistoryWindow::exportCsv()
{
    // Without dialogs there is no way to ask for a path, so nothing is exported.
    if (m_context.dialogs == nullptr) {
        return;
    }
    const QString title = QStringLiteral("导出CSV");
    // The suggested file sits in the configured export folder, or in the home folder when none is
    // set.
    const QString suggested =
        QDir(m_context.exportFolder.isEmpty() ? QDir::homePath() : m_context.exportFolder)
            .filePath(QStringLiteral("成绩记录.csv"));
    std::optional<QString> path =
        m_context.dialogs->saveFileName(this, title, suggested, QStringLiteral("CSV 文件 (*.csv)"));
    if (!path || path->isEmpty()) {
        return;
    }
    // A name given without a suffix gets ".csv".
    if (QFileInfo(*path).suffix().isEmpty()) {
        *path += QStringLiteral(".csv");
    }
    // Read where every read is; written here, by the program's safe save.
    m_exportButton->setEnabled(false);
    // The button stays disabled until the result is delivered. The CSV is built by the job and the
    // file is written on the window's thread.
    post([this, source = databasePath(), path = *path, title] {
        QByteArray bytes = csvOf(source);
        deliver([this, bytes = std::move(bytes), path, title] {
            m_exportButton->setEnabled(true);
            // A context without saveFile counts as a failed write and shows the same message.
            if (!m_context.saveFile || !m_context.saveFile(path, bytes)) {
                m_context.dialogs->message(
                    this, title,
                    QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path)));
            }
        });
    });
}

void HistoryWindow::clearHistory()
{
    // Clearing needs both a store and dialogs to confirm.
    if (m_context.dialogs == nullptr || m_context.store == nullptr) {
        return;
    }
    const QString title = QStringLiteral("清除记录");
    if (!m_context.dialogs->question(this, title,
                                     QStringLiteral("清除全部成绩记录？清除后不能恢复。"))) {
        return;
    }
    // On the store's thread, after the runs handed over before; then the
    // window reads again.
    m_clearing = true;
    showStatus();
    // The QPointer lets the callback do nothing once the window has been destroyed.
    m_context.store->clear([window = QPointer<HistoryWindow>(this), title](bool cleared) {
        if (window == nullptr) {
            return;
        }
        window->m_clearing = false;
        window->showStatus();
        if (!cleared) {
            window->m_context.dialogs->message(window, title,
                                               QStringLiteral("未能清除记录，记录保持原样。"));
        }
        // The window reads again after a clear, whether or not it succeeded.
        window->reload();
    });
}

} // namespace kelvane

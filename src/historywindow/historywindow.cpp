#include "historywindow/historywindow.h"

#include "engine/numbers.h"
#include "history/historytable.h"
#include "history/runkinds.h"
#include "historystore/historystore.h"
#include "historywindow/drillview.h"
#include "historywindow/heatmap.h"
#include "historywindow/historycsv.h"
#include "historywindow/runtablemodel.h"
#include "platform/services.h"

#include <QAction>
#include <QAreaSeries>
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
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QThread>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

QString number(double value)
{
    // Whole numbers as they are, others with one decimal.
    return std::fabs(value - std::round(value)) < 1e-9 ? QString::number(std::llround(value))
                                                       : QString::number(value, 'f', 1);
}

QString optionalNumber(const std::optional<double>& value, const QString& unit)
{
    return value ? number(*value) + unit : QStringLiteral("—");
}

// The labels whose text changes carry a caption (总结, 提示, …); screen
// readers get both in the accessible name, "总结：共练习 3 次…", as the
// caption alone would hide what the label says.
const char* const kCaption = "kelvaneCaption";

QString kindName(RunKind kind)
{
    const std::string_view name = runKindRow(kind).name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// " 个/分" or " 字/分".
QString speedUnitOf(RunKind kind)
{
    const std::string_view unit = runKindRow(kind).speedUnit;
    return QLatin1Char(' ') + QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size()));
}

void caption(QLabel* label, const QString& text)
{
    label->setProperty(kCaption, text);
    label->setAccessibleName(text);
}

void say(QLabel* label, const QString& text)
{
    label->setText(text);
    const QString name = label->property(kCaption).toString();
    QString spoken = text;
    spoken.replace(QLatin1Char('\n'), QStringLiteral("；"));
    label->setAccessibleName(spoken.isEmpty() ? name : name + QStringLiteral("：") + spoken);
}

QString duration(qint64 ms, bool withTenths)
{
    return QString::fromStdString(durationText(ms, withTenths));
}

QList<QPointF> points(const std::vector<ChartPoint>& from)
{
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(from.size()));
    for (const ChartPoint& p : from) {
        list.append({p.x, p.y});
    }
    return list;
}

// The chart's runs: those whose start reads as a moment.
std::vector<ChartRun> chartRuns(const std::vector<StoredRun>& rows)
{
    std::vector<ChartRun> runs;
    runs.reserve(rows.size());
    for (const StoredRun& row : rows) {
        if (const std::optional<Moment> start = parseMoment(row.run.startedAt)) {
            runs.push_back({static_cast<double>(start->msSinceEpoch), start->localDay,
                            row.run.panel.speed, row.run.panel.accuracy, row.run.panel.weakKeys});
        }
    }
    return runs;
}

// Draws a frame round the focused cell of a table that selects whole rows:
// the style's own focus mark is lost in the row's highlight.
class FocusFrameDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            painter->save();
            QPen pen(option.palette.color(QPalette::Active, QPalette::WindowText), 2);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }
};

} // namespace

// What one job read for the window: the runs of a filter, and with a
// whole reading the summary and the styles.
struct HistoryWindow::RunsRead {
    int asked = 0;
    bool whole = false;
    HistorySummary summary;
    std::vector<std::pair<int, QString>> styles;
    std::vector<StoredRun> runs;
    ChartSeries chart; // drawn from `runs` there too
    QString problem;
};

struct HistoryWindow::KeysRead {
    int asked = 0;
    std::vector<KeyFigures> figures;
    std::map<TargetCode, std::vector<PressedInstead>> pressed;
    DrillSummary drill;
    QString problem;
};

HistoryWindow::HistoryWindow(HistoryWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("Kelvane - 成绩记录"));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    if (m_context.readInBackground) {
        m_readThread = new QThread;
        m_readThread->setObjectName(QStringLiteral("history window"));
        m_reads = new QObject;
        m_reads->moveToThread(m_readThread);
        m_readThread->start();
        m_keysThread = new QThread;
        m_keysThread->setObjectName(QStringLiteral("history keys"));
        m_keyReads = new QObject;
        m_keyReads->moveToThread(m_keysThread);
        m_keysThread->start();
    }
    build();
    if (m_context.store != nullptr) {
        // A closed window is read afresh when shown again (RunHistory::
        // showWindow): not after every run meanwhile.
        connect(m_context.store, &HistoryStore::recorded, this, [this] {
            if (isVisible()) {
                reload();
            }
        });
        connect(m_context.store, &HistoryStore::healthChanged, this, &HistoryWindow::showHealth);
    }
    reload();
}

HistoryWindow::~HistoryWindow()
{
    if (m_readThread != nullptr) {
        // A job under way stops at its next query; those queued are dropped.
        m_latest->store(-1);
        m_readThread->quit();
        m_keysThread->quit();
        m_readThread->wait();
        m_keysThread->wait();
        delete m_reads;
        delete m_readThread;
        delete m_keyReads;
        delete m_keysThread;
    }
}

void HistoryWindow::post(std::function<void()> job, Lane lane)
{
    if (m_reads != nullptr) {
        QMetaObject::invokeMethod(lane == Lane::Keys ? m_keyReads : m_reads, std::move(job),
                                  Qt::QueuedConnection);
    } else {
        job();
    }
}

void HistoryWindow::deliver(std::function<void()> show)
{
    if (m_reads != nullptr) {
        // Dropped if the window is gone by then.
        QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
    } else {
        show();
    }
}

QString HistoryWindow::databasePath() const
{
    return m_context.store != nullptr ? m_context.store->databasePath() : QString();
}

void HistoryWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    buildHeading(layout);
    layout->addLayout(buildControls());
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildChart(), 1);
    middle->addLayout(buildSide());
    layout->addLayout(middle, 3);
    layout->addWidget(buildTable(), 2);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    setHeatMeasureReaction(false);
    resize(1100, 700);
}

// The lines over the controls: what could not be read or written, the
// summary, the drills' figures, and whether 按薄弱键出题 is on.
void HistoryWindow::buildHeading(QVBoxLayout* layout)
{
    m_notice = new QLabel(this);
    caption(m_notice, QStringLiteral("提示"));
    m_notice->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_notice->setWordWrap(true);
    m_notice->hide();
    layout->addWidget(m_notice);

    m_summary = new QLabel(this);
    caption(m_summary, QStringLiteral("总结"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_summary);
    m_drillFigures = new QLabel(this);
    caption(m_drillFigures, QStringLiteral("中文练习"));
    m_drillFigures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_drillFigures->setWordWrap(true);
    m_drillFigures->hide();
    layout->addWidget(m_drillFigures);

    m_weakKeysMode = new QLabel(QStringLiteral("按薄弱键出题已打开：练习时越薄弱的键出现得越多。下"
                                               "表“出题”一栏和图中的方块标出这样练的记录。"),
                                this);
    m_weakKeysMode->setWordWrap(true);
    m_weakKeysMode->setStyleSheet(QStringLiteral("color: #a05000;"));
    layout->addWidget(m_weakKeysMode);
    m_weakKeysMode->setVisible(m_context.weakKeysItem != nullptr &&
                               m_context.weakKeysItem->isChecked());
    if (m_context.weakKeysItem != nullptr) {
        connect(m_context.weakKeysItem, &QAction::toggled, m_weakKeysMode, &QLabel::setVisible);
    }
}

// The range, the style and the kind chosen, the reading line, 导出CSV… and
// 清除记录….
QHBoxLayout* HistoryWindow::buildControls()
{
    auto* controls = new QHBoxLayout;
    m_ranges = new QButtonGroup(this);
    const std::pair<Range, const char*> ranges[] = {
        {Range::Week, "最近7天"}, {Range::Month, "最近30天"}, {Range::All, "全部"}};
    for (const auto& [range, caption] : ranges) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setCheckable(true);
        button->setChecked(range == m_range);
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
    connect(m_styleBox, &QComboBox::activated, this,
            [this](int index) { setStyleFilter(m_styleBox->itemData(index).toInt()); });
    controls->addWidget(m_styleBox);
    controls->addSpacing(12);
    auto* kindCaption = new QLabel(QStringLiteral("种类(&K)："), this);
    controls->addWidget(kindCaption);
    m_kindBox = new QComboBox(this);
    m_kindBox->setAccessibleName(QStringLiteral("种类"));
    m_kindBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    kindCaption->setBuddy(m_kindBox);
    m_kindBox->addItem(QStringLiteral("全部种类"), -1);
    for (const RunKindRow& kind : kRunKinds) {
        m_kindBox->addItem(kindName(kind.kind), static_cast<int>(kind.kind));
    }
    connect(m_kindBox, &QComboBox::activated, this, [this](int index) {
        const int kind = m_kindBox->itemData(index).toInt();
        setKindFilter(kind < 0 ? std::nullopt : std::optional(static_cast<RunKind>(kind)));
    });
    controls->addWidget(m_kindBox);
    // In the row of controls, whose height its text never changes: the
    // chart is not laid out again when it comes and goes.
    controls->addSpacing(12);
    m_status = new QLabel(this);
    caption(m_status, QStringLiteral("状态"));
    m_status->setStyleSheet(QStringLiteral("color: #505050;"));
    controls->addWidget(m_status);
    controls->addStretch(1);
    m_exportButton = new QPushButton(QStringLiteral("导出CSV…"), this);
    connect(m_exportButton, &QPushButton::clicked, this, &HistoryWindow::exportCsv);
    controls->addWidget(m_exportButton);
    m_clearButton = new QPushButton(QStringLiteral("清除记录…"), this);
    connect(m_clearButton, &QPushButton::clicked, this, &HistoryWindow::clearHistory);
    controls->addWidget(m_clearButton);
    return controls;
}

// Speed and accuracy over time, the runs drawn by the weak keys marked.
QChartView* HistoryWindow::buildChart()
{
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_speed = new QLineSeries(chart);
    m_speed->setName(QStringLiteral("打字速度 (个/分)"));
    m_accuracy = new QLineSeries(chart);
    m_accuracy->setName(QStringLiteral("正确率 (%)"));
    // Over many runs, the slowest to the fastest (the least to the most
    // accurate) run of each day, lighter, behind the means.
    const auto band = [chart] {
        auto* area = new QAreaSeries(new QLineSeries(chart), new QLineSeries(chart));
        chart->addSeries(area);
        chart->legend()->markers(area).first()->setVisible(false);
        return area;
    };
    m_speedBand = band();
    m_accuracyBand = band();
    chart->addSeries(m_speed);
    chart->addSeries(m_accuracy);
    // Over the speed line: the runs drawn with 按薄弱键出题.
    m_weakKeyRuns = new QScatterSeries(chart);
    m_weakKeyRuns->setName(QStringLiteral("按薄弱键出题"));
    m_weakKeyRuns->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_weakKeyRuns->setMarkerSize(9);
    m_weakKeyRuns->setColor(QColor(0xd0, 0x70, 0x00));
    m_weakKeyRuns->setBorderColor(Qt::white);
    m_weakKeyRuns->setVisible(false);
    chart->addSeries(m_weakKeyRuns);
    for (const auto& [area, line] :
         {std::pair{m_speedBand, m_speed}, {m_accuracyBand, m_accuracy}}) {
        QColor colour = line->color();
        colour.setAlpha(60);
        area->setColor(colour);
        area->setBorderColor(Qt::transparent);
    }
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
    m_accuracyAxis->setRange(0, 100);
    chart->addAxis(m_timeAxis, Qt::AlignBottom);
    chart->addAxis(m_speedAxis, Qt::AlignLeft);
    chart->addAxis(m_accuracyAxis, Qt::AlignRight);
    m_speed->attachAxis(m_timeAxis);
    m_speed->attachAxis(m_speedAxis);
    m_accuracy->attachAxis(m_timeAxis);
    m_accuracy->attachAxis(m_accuracyAxis);
    m_speedBand->attachAxis(m_timeAxis);
    m_speedBand->attachAxis(m_speedAxis);
    m_accuracyBand->attachAxis(m_timeAxis);
    m_accuracyBand->attachAxis(m_accuracyAxis);
    m_weakKeyRuns->attachAxis(m_timeAxis);
    m_weakKeyRuns->attachAxis(m_speedAxis);
    m_chartView = new QChartView(chart, this);
    m_chartView->setAccessibleName(QStringLiteral("速度和正确率图表"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumSize(360, 260);
    return m_chartView;
}

// Beside the chart: the heat map, the weakest keys, and the drills' weakest
// items.
QVBoxLayout* HistoryWindow::buildSide()
{
    auto* right = new QVBoxLayout;
    auto* heatBox = new QGroupBox(QStringLiteral("按键热力图"), this);
    auto* heatLayout = new QVBoxLayout(heatBox);
    m_heatMap = new HeatMap(heatBox);
    heatLayout->addWidget(m_heatMap, 0, Qt::AlignHCenter);
    auto* measures = new QHBoxLayout;
    auto* byMisses = new QRadioButton(QStringLiteral("按失误率"), heatBox);
    auto* byReaction = new QRadioButton(QStringLiteral("按反应时间"), heatBox);
    byMisses->setChecked(true);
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
    caption(m_weakest, QStringLiteral("最需练习的键"));
    m_weakest->setWordWrap(true);
    weakLayout->addWidget(m_weakest);
    m_weakestRule = new QLabel(
        QStringLiteral("只列出打错过的键，按失误率（练得少的打折扣）加上比平均反应慢多少排序。"),
        weakBox);
    m_weakestRule->setWordWrap(true);
    m_weakestRule->setStyleSheet(QStringLiteral("color: #505050;"));
    weakLayout->addWidget(m_weakestRule);
    right->addWidget(weakBox);
    // The Chinese drills' weakest items, ranked as the keys are, side by
    // side; shown where the runs read hold such a drill.
    auto* drillLists = new QHBoxLayout;
    for (const RunKindRow& kind : kRunKinds) {
        if (kind.weakestTitle.empty()) {
            continue;
        }
        const QString title = QString::fromUtf8(kind.weakestTitle.data(),
                                                static_cast<qsizetype>(kind.weakestTitle.size()));
        auto* box = new QGroupBox(title, this);
        auto* boxLayout = new QVBoxLayout(box);
        auto* label = new QLabel(box);
        caption(label, title);
        label->setWordWrap(true);
        boxLayout->addWidget(label);
        drillLists->addWidget(box, 1);
        box->hide();
        m_weakestItems.emplace_back(kind.kind, label);
    }
    right->addLayout(drillLists);
    right->addStretch(1);
    return right;
}

// The runs, a row each, their columns as declared.
QTableView* HistoryWindow::buildTable()
{
    m_model = new RunTableModel(this);
    m_table = new QTableView(this);
    m_table->setAccessibleName(QStringLiteral("练习记录"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSortIndicator(RunTableModel::placeOf("started_at"),
                                                  Qt::DescendingOrder);
    m_table->setWordWrap(false);
    // Tab leaves the table (the arrows move between its cells); Enter sorts
    // by the focused cell's column, again the other way.
    m_table->setTabKeyNavigation(false);
    m_table->setItemDelegate(new FocusFrameDelegate(m_table));
    m_table->installEventFilter(this);
    m_table->setToolTip(QStringLiteral("按回车键按光标所在列排序，再按一次反向排序"));
    // Widths from the texts the columns hold: fitting them to the contents
    // would measure every one of thousands of rows.
    const QFontMetrics metrics(m_table->font());
    QHeaderView* header = m_table->horizontalHeader();
    for (int place = 0; place < kRunTableColumns; ++place) {
        if (RunTableModel::stretches(place)) {
            header->setSectionResizeMode(place, QHeaderView::Stretch);
        } else {
            header->resizeSection(place,
                                  metrics.horizontalAdvance(RunTableModel::sampleOf(place)) + 24);
        }
    }
    m_table->setSortingEnabled(true);
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { describeSort(); });
    describeSort();
    return m_table;
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            sortByFocusedColumn();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HistoryWindow::sortByFocusedColumn()
{
    const QModelIndex current = m_table->currentIndex();
    const int column = current.isValid() ? current.column() : RunTableModel::placeOf("started_at");
    const QHeaderView* header = m_table->horizontalHeader();
    // A new column starts from the top: the latest, the most, the fastest.
    Qt::SortOrder order = Qt::DescendingOrder;
    if (header->sortIndicatorSection() == column) {
        order = header->sortIndicatorOrder() == Qt::DescendingOrder ? Qt::AscendingOrder
                                                                    : Qt::DescendingOrder;
    }
    m_table->sortByColumn(column, order);
    if (current.isValid()) { // the focus stays in the column, at the top
        m_table->setCurrentIndex(m_model->index(0, column));
    }
}

void HistoryWindow::describeSort()
{
    const QHeaderView* header = m_table->horizontalHeader();
    const QString caption =
        m_model->headerData(header->sortIndicatorSection(), Qt::Horizontal, Qt::DisplayRole)
            .toString();
    m_table->setAccessibleDescription(
        QStringLiteral("按%1%2排列。按回车键按光标所在列排序，再按一次反向排序。")
            .arg(caption, header->sortIndicatorOrder() == Qt::AscendingOrder
                              ? QStringLiteral("从小到大")
                              : QStringLiteral("从大到小")));
}

RunFilter HistoryWindow::filter() const
{
    RunFilter filter;
    filter.style = m_style;
    filter.kind = m_kind;
    if (m_range != Range::All) {
        filter.since = m_context.now().addDays(m_range == Range::Week ? -7 : -30);
    }
    return filter;
}

void HistoryWindow::reload()
{
    if (m_context.store != nullptr && m_context.store->health() != HistoryStore::Health::Ok) {
        m_context.store->recheck(); // a lock since let go is said no more
    }
    ask(true);
}

void HistoryWindow::ask(bool whole)
{
    // A whole reading still on its way is asked again whole, or its
    // summary would never come.
    whole = whole || m_wholePending;
    const int asked = ++m_asked;
    m_latest->store(asked);
    m_wholePending = whole;
    m_runsPending = true;
    m_keysPending = true;
    if (!m_shownOnce) {
        say(m_summary, QStringLiteral("正在读取成绩记录…"));
    }
    m_heatMap->setCalculating(true);
    say(m_weakest, QStringLiteral("计算中…"));
    for (const auto& [kind, label] : m_weakestItems) {
        say(label, QStringLiteral("计算中…"));
    }
    showStatus();
    if (m_context.store == nullptr) {
        deliver([this, asked] { applyRuns({asked, true, {}, {}, {}, {}, {}}); });
        deliver([this, asked] {
            if (asked == m_asked) {
                m_keysPending = false;
                m_keysProblem.clear();
                applyKeys({}, {});
                showDrill({});
                showStatus();
            }
        });
        return;
    }
    const QString path = databasePath();
    const QDateTime now = m_context.now();
    const RunFilter runs = filter();
    post([this, latest = m_latest, asked, whole, path, now, runs] {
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
        read.chart = chartSeries(chartRuns(read.runs));
        read.problem = reader.problemText();
        deliver([this, read = std::move(read)]() mutable { applyRuns(std::move(read)); });
    });
    // The per-key sums beside, on a thread and a connection of their own:
    // over many runs they take as long as the runs, and need not wait.
    post(
        [this, latest = m_latest, asked, path, runs] {
            if (latest->load() != asked) {
                return;
            }
            const HistoryReader reader(path);
            KeysRead keys;
            keys.asked = asked;
            keys.figures = reader.keyFigures(runs);
            keys.pressed = reader.pressedInstead(runs);
            keys.drill = reader.drillSummary(runs);
            keys.problem = reader.problemText();
            deliver([this, keys = std::move(keys)] {
                if (keys.asked != m_asked) {
                    return;
                }
                m_keysPending = false;
                m_keysProblem = keys.problem;
                applyKeys(keys.figures, keys.pressed);
                showDrill(keys.drill);
                showHealth();
                showStatus();
            });
        },
        Lane::Keys);
}

void HistoryWindow::applyRuns(RunsRead read)
{
    if (read.asked != m_asked) {
        return;
    }
    m_runsPending = false;
    m_runsProblem = read.problem;
    if (read.whole) {
        m_wholePending = false;
        m_shownOnce = true;
        showSummary(read.summary);
        const int style = m_style;
        showStyles(read.styles);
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
    QString text;
    if (m_clearing) {
        text = QStringLiteral("正在清除记录…");
    } else if (m_runsPending) {
        text = QStringLiteral("正在读取成绩记录…");
    } else if (m_keysPending) {
        text = QStringLiteral("正在计算按键数据…");
    }
    say(m_status, text);
    m_clearButton->setEnabled(!m_clearing);
}

void HistoryWindow::setRange(Range range)
{
    m_range = range;
    if (QAbstractButton* button = m_ranges->button(static_cast<int>(range))) {
        button->setChecked(true);
    }
    ask(false);
}

void HistoryWindow::setStyleFilter(int style)
{
    m_style = style;
    const int index = m_styleBox->findData(style);
    if (index >= 0) {
        m_styleBox->setCurrentIndex(index);
    }
    ask(false);
}

void HistoryWindow::setKindFilter(std::optional<RunKind> kind)
{
    m_kind = kind;
    const int index = m_kindBox->findData(kind ? static_cast<int>(*kind) : -1);
    if (index >= 0) {
        m_kindBox->setCurrentIndex(index);
    }
    ask(false);
}

void HistoryWindow::showDrill(const DrillSummary& drill)
{
    const QString figures = drillFiguresText(drill, m_kind);
    say(m_drillFigures, figures);
    m_drillFigures->setVisible(!figures.isEmpty());
    const QString none = m_keysProblem.isEmpty() ? QStringLiteral("所选记录中没有打错过的。")
                                                 : QStringLiteral("没有读出练习数据。");
    for (const auto& [kind, label] : m_weakestItems) {
        const DrillSummary::Items* items = drill.itemsOf(kind);
        const QString weakest = items != nullptr ? weakestItemsText(items->weakest) : QString();
        say(label, weakest.isEmpty() ? none : weakest);
        label->parentWidget()->setVisible((items != nullptr && items->runs > 0) || m_kind == kind);
    }
}

QLabel* HistoryWindow::weakestItemsLabel(RunKind kind) const
{
    for (const auto& [listed, label] : m_weakestItems) {
        if (listed == kind) {
            return label;
        }
    }
    return nullptr;
}

void HistoryWindow::setHeatMeasureReaction(bool reaction)
{
    m_heatMap->setMeasure(reaction ? HeatMap::Measure::ReactionTime : HeatMap::Measure::MissRate);
    showHeatLegend();
}

void HistoryWindow::showHeatLegend()
{
    if (m_heatMap->measure() == HeatMap::Measure::MissRate) {
        m_heatLegend->setText(
            QStringLiteral("绿：0%　红：%1% 及以上").arg(number(kFullRedMissRate * 100)));
        return;
    }
    const auto span = m_heatMap->reactionSpan();
    m_heatLegend->setText(span ? QStringLiteral("绿：%1 毫秒　红：%2 毫秒")
                                     .arg(qRound(span->first))
                                     .arg(qRound(span->second))
                               : QStringLiteral("绿：最快　红：最慢"));
}

void HistoryWindow::showHealth()
{
    // What the reading met first, then what the store knows: one line.
    QStringList lines;
    for (const QString& problem : {m_runsProblem, m_keysProblem}) {
        if (!problem.isEmpty() && !lines.contains(problem)) {
            lines << problem;
        }
    }
    if (m_context.store != nullptr && m_context.store->health() != HistoryStore::Health::Ok) {
        lines << m_context.store->healthText();
    }
    say(m_notice, lines.join(QLatin1Char(' ')));
    m_notice->setVisible(!lines.isEmpty());
}

void HistoryWindow::showSummary(const HistorySummary& s)
{
    if (s.runs == 0) {
        say(m_summary, m_runsProblem.isEmpty()
                           ? QStringLiteral("还没有练习记录。完成一次练习后，成绩会记录在这里。")
                           : QStringLiteral("没有读出练习记录。"));
        return;
    }
    // 最好速度 a kind each: the keys' 个/分 and the text's 字/分 are not
    // one measure; the kind is named where runs of more than one are there.
    QStringList best;
    for (const auto& [kind, speed] : s.bestSpeeds) {
        const QString figure = number(speed) + speedUnitOf(kind);
        best << (s.bestSpeeds.size() > 1 ? kindName(kind) + QLatin1Char(' ') + figure : figure);
    }
    say(m_summary,
        QStringLiteral("共练习 %1 次，练习时间 %2；最好速度 %3，最近一次 %4；"
                       "最近7天平均正确率 %5")
            .arg(s.runs)
            .arg(duration(s.totalMs, false))
            .arg(best.isEmpty() ? QStringLiteral("—") : best.join(QStringLiteral("、")))
            .arg(optionalNumber(s.latestSpeed, speedUnitOf(s.latestKind.value_or(RunKind::Keys))))
            .arg(optionalNumber(s.weekAccuracy, QStringLiteral("%"))));
}

void HistoryWindow::showStyles(const std::vector<std::pair<int, QString>>& styles)
{
    m_styleBox->clear();
    m_styleBox->addItem(QStringLiteral("全部风格"), -1);
    for (const auto& [style, caption] : styles) {
        m_styleBox->addItem(caption, style);
    }
    const int index = m_styleBox->findData(m_style);
    if (index < 0) {
        m_style = -1; // that style's runs are gone
    }
    m_styleBox->setCurrentIndex(std::max(index, 0));
}

void HistoryWindow::showRuns(std::vector<StoredRun> rows, const ChartSeries& chart)
{
    m_speed->replace(points(chart.speed));
    m_accuracy->replace(points(chart.accuracy));
    m_speedBand->upperSeries()->replace(points(chart.speedHigh));
    m_speedBand->lowerSeries()->replace(points(chart.speedLow));
    m_accuracyBand->upperSeries()->replace(points(chart.accuracyHigh));
    m_accuracyBand->lowerSeries()->replace(points(chart.accuracyLow));
    m_weakKeyRuns->replace(points(chart.weakKeys));
    m_weakKeyRuns->setVisible(!chart.weakKeys.empty());
    // Few points are drawn as dots too, so that a single run shows.
    m_speed->setPointsVisible(chart.speed.size() <= 60);
    m_accuracy->setPointsVisible(chart.accuracy.size() <= 60);
    const QString mean = chart.span == ChartSeries::Span::Day    ? QStringLiteral("，每日平均")
                         : chart.span == ChartSeries::Span::Week ? QStringLiteral("，每周平均")
                                                                 : QString();
    m_speed->setName(QStringLiteral("打字速度 (个/分%1)").arg(mean));
    m_accuracy->setName(QStringLiteral("正确率 (%%1)").arg(mean));

    const QTimeZone here = m_context.now().timeZone();
    const auto moment = [&here](const std::optional<double>& ms) {
        return ms ? QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(*ms), here) : QDateTime();
    };
    QDateTime first = moment(chart.first);
    QDateTime last = moment(chart.last);
    if (!first.isValid()) {
        first = m_context.now().addDays(-1);
        last = m_context.now();
    }
    if (first.secsTo(last) < 3600) {
        first = first.addSecs(-1800);
        last = last.addSecs(1800);
    }
    m_timeAxis->setFormat(first.daysTo(last) < 7 ? QStringLiteral("MM-dd HH:mm")
                                                 : QStringLiteral("yyyy-MM-dd"));
    m_timeAxis->setRange(first, last);
    const AxisScale scale = speedAxisScale(chart.fastest);
    m_speedAxis->setRange(0, scale.top);
    m_speedAxis->setTickCount(scale.ticks);
    describeChart(chart);
    m_model->setRows(std::move(rows), m_context.now().offsetFromUtc());
    if (m_model->showsOffsets()) {
        const QFontMetrics metrics(m_table->font());
        m_table->horizontalHeader()->resizeSection(
            RunTableModel::placeOf("started_at"),
            metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00 UTC+00:00")) + 24);
    }
}

void HistoryWindow::applyKeys(
    const std::vector<KeyFigures>& figures,
    const std::map<TargetCode, std::vector<PressedInstead>>& pressedInstead)
{
    m_heatMap->setFigures(figures, pressedInstead);
    showHeatLegend();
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
        if (const auto mean = meanReactionMs(f)) {
            line += QStringLiteral("，平均反应 %1 毫秒").arg(qRound(*mean));
        }
        lines << line;
    }
    say(m_weakest, lines.join(QLatin1Char('\n')));
}

void HistoryWindow::describeChart(const ChartSeries& chart)
{
    // The chart as text, for screen readers: what it spans, then the
    // latest points, a line each.
    if (chart.speed.empty()) {
        m_chartView->setAccessibleDescription(QStringLiteral("所选记录中没有练习。"));
        return;
    }
    const QString what = chart.span == ChartSeries::Span::Day    ? QStringLiteral("每日平均")
                         : chart.span == ChartSeries::Span::Week ? QStringLiteral("每周平均")
                                                                 : QStringLiteral("每次练习");
    const QString format = chart.span == ChartSeries::Span::Run ? QStringLiteral("yyyy-MM-dd HH:mm")
                                                                : QStringLiteral("yyyy-MM-dd");
    const auto when = [&](double ms) {
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), m_context.now().timeZone())
            .toString(format);
    };
    constexpr qsizetype kSaid = 30;
    const auto said = static_cast<qsizetype>(chart.speed.size());
    const qsizetype from = std::max<qsizetype>(0, said - kSaid);
    QStringList lines;
    lines << QStringLiteral("%1，共 %2 个点，从 %3 到 %4。")
                 .arg(what)
                 .arg(said)
                 .arg(when(chart.speed.front().x), when(chart.speed.back().x));
    if (from > 0) {
        lines << QStringLiteral("最近 %1 个点：").arg(kSaid);
    }
    const auto weak = [&](double x) {
        return std::any_of(chart.weakKeys.begin(), chart.weakKeys.end(),
                           [x](const ChartPoint& p) { return p.x == x; });
    };
    for (qsizetype i = from; i < said; ++i) {
        const auto at = static_cast<std::size_t>(i);
        QString line = QStringLiteral("%1：速度 %2 个/分，正确率 %3%")
                           .arg(when(chart.speed[at].x))
                           .arg(number(std::round(chart.speed[at].y * 10) / 10))
                           .arg(number(std::round(chart.accuracy[at].y * 10) / 10));
        if (weak(chart.speed[at].x)) {
            line += QStringLiteral("，按薄弱键出题");
        }
        lines << line;
    }
    m_chartView->setAccessibleDescription(lines.join(QLatin1Char('\n')));
}

QByteArray HistoryWindow::csv() const
{
    return historyCsv(databasePath());
}

void HistoryWindow::exportCsv()
{
    if (m_context.dialogs == nullptr) {
        return;
    }
    const QString title = QStringLiteral("导出CSV");
    const QString suggested =
        QDir(m_context.exportFolder.isEmpty() ? QDir::homePath() : m_context.exportFolder)
            .filePath(QStringLiteral("成绩记录.csv"));
    std::optional<QString> path =
        m_context.dialogs->saveFileName(this, title, suggested, QStringLiteral("CSV 文件 (*.csv)"));
    if (!path || path->isEmpty()) {
        return;
    }
    if (QFileInfo(*path).suffix().isEmpty()) {
        *path += QStringLiteral(".csv");
    }
    // Read where every read is; written here, by the program's safe save.
    m_exportButton->setEnabled(false);
    post([this, source = databasePath(), path = *path, title] {
        QByteArray bytes = historyCsv(source);
        deliver([this, bytes = std::move(bytes), path, title] {
            m_exportButton->setEnabled(true);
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
        window->reload();
    });
}

} // namespace kelvane

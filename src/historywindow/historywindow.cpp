/*
 * The history window: a summary, a chart of speed and accuracy over time, a key heat map with the
 * weakest keys and drill items, and a sortable table of runs, all filled from the history file
 * through HistoryReader. Every reload or filter change goes through ask(), which numbers the
 * request and posts two jobs on separate lanes: one reads the runs (and the summary and styles
 * when whole), the other the per-key sums. Their results come back through deliver() and are
 * dropped when their number is no longer m_asked. Without readInBackground both post() and
 * deliver() run at once on the calling thread. RunTableModel holds and sorts the rows, and
 * chartSeries turns them into points per run, per day or per week.
 */
#include "historywindow/historywindow.h"

#include "engine/numbers.h"
#include "history/historytable.h"
#include "history/runcolumns.h"
#include "historystore/historystore.h"
#include "historywindow/drillview.h"
#include "historywindow/heatmap.h"
#include "platform/services.h"

#include <QAbstractTableModel>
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

// Formats a length in milliseconds as hours, minutes and seconds. With tenths, 3,725,400 ms gives
// hours 1, minutes 62 % 60 = 2, seconds 3725 % 60 = 5 and tenths 37254 % 10 = 4, so "1小时02分05.4秒".
// Without tenths it gives "1小时02分".
QString duration(qint64 ms, bool withTenths)
{
    // A negative length, such as one from a clock set back, shows as zero rather than as negative
    // parts.
    ms = std::max<qint64>(ms, 0);
    const qint64 hours = ms / 3600000;
    const qint64 minutes = ms / 60000 % 60;
    const qint64 seconds = ms / 1000 % 60;
    // Past an hour the short form drops the seconds: a total practice time needs no more.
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
    // Under an hour the minutes are not padded. 65,300 ms gives minutes 1, seconds 5 and tenths 3,
    // so "1分05.3秒".
    if (withTenths) {
        return QStringLiteral("%1分%2.%3秒")
            .arg(minutes)
            .arg(seconds, 2, 10, QLatin1Char('0'))
            .arg(ms / 100 % 10);
    }
    return QStringLiteral("%1分%2秒").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

// The 1e-9 tolerance lets a value such as 92.0 print as "92". Anything else is rounded to one
// decimal, so 92.04 prints as "92.0", not as "92".
QString number(double value)
{
    // Whole numbers as they are, others with one decimal.
    return std::fabs(value - std::round(value)) < 1e-9 ? QString::number(std::llround(value))
                                                       : QString::number(value, 'f', 1);
}

// An unset value shows a dash with no unit; the unit follows only a real number.
QString optionalNumber(const std::optional<double>& value, const QString& unit)
{
    return value ? number(*value) + unit : QStringLiteral("—");
}

// Turns the word stored for how a run ended into its Chinese name. A word not in the list is shown
// exactly as stored, so a value from another version still appears.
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

// Where a way of ending sorts: as endedByText lists them, unknown last.
int endedByRank(const QString& endedBy)
{
    // These words must stay in the same order as kNames in endedByText, or sorting by the 结束方式
    // column would no longer follow the order in which the names are listed.
    static const char* const kWords[] = {"total", "stop", "exit", "close"};
    for (int i = 0; i < 4; ++i) {
        if (endedBy == QLatin1String(kWords[i])) {
            return i;
        }
    }
    // Every other word, the empty one included, ranks after all the known ones.
    return 4;
}

// The labels whose text changes carry a caption (总结, 提示, …); screen
// readers get both in the accessible name, "总结：共练习 3 次…", as the
// caption alone would hide what the label says.
const char* const kCaption = "kelvaneCaption";

// Stores the caption where say() reads it back. Until say() is first called, the accessible name
// is the caption alone.
void caption(QLabel* label, const QString& text)
{
    label->setProperty(kCaption, text);
    label->setAccessibleName(text);
}

// Sets the shown text and keeps the accessible name as "caption：text". Empty text leaves only the
// caption, so a label never reads as a bare colon.
void say(QLabel* label, const QString& text)
{
    label->setText(text);
    const QString name = label->property(kCaption).toString();
    QString spoken = text;
    // The lists shown one per line would otherwise be read as one run-on phrase; "；" marks each
    // break for a screen reader.
    spoken.replace(QLatin1Char('\n'), QStringLiteral("；"));
    label->setAccessibleName(spoken.isEmpty() ? name : name + QStringLiteral("：") + spoken);
}

// csvLine works on std::string, so each field is turned into UTF-8 bytes first.
std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Declared ahead so that HistoryWindow::csv can call it; it is defined further down, in the same
// unnamed namespace.
QByteArray csvOf(const QString& databasePath);

// What the table's 出题 column says of a run drawn with 按薄弱键出题.
const QString kWeakKeysDraw = QStringLiteral("薄弱键");

// Draws a frame round the focused cell of a table that selects whole rows:
// the style's own focus mark is lost in the row's highlight.
class FocusFrameDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the cell without its focus state, then adds a frame of its own on top when the cell
    // has focus.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        // With the focus flag cleared, the style draws the cell exactly as an unfocused one, and
        // there is no half-hidden mark under the frame.
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            painter->save();
            // The window text colour at width 2 stands out against both the row highlight and the
            // plain rows.
            QPen pen(option.palette.color(QPalette::Active, QPalette::WindowText), 2);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // Inset by one pixel, the 2-pixel pen lies wholly inside the cell and is not painted
            // over by the cells beside it.
            painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }
};

} // namespace

// The runs as the table lists them; sorting reorders the rows in place.
class RunTableModel final : public QAbstractTableModel {
public:
    // The places of the declared columns (runcolumns.h) the code below
    // shows or sorts in a way of its own.
    enum Column {
        // Each value is the table position that runColumn gives for that declared column, so
        // moving a declaration moves the enum with it. data() left-aligns every column up to Style
        // and from EndedBy on, so their places among the others matter.
        Started = runColumn("started_at").tableAt,
        Style = runColumn("style_caption").tableAt,
        Level = runColumn("level").tableAt,
        Total = runColumn("total").tableAt,
        Typed = runColumn("count").tableAt,
        Hits = runColumn("hits").tableAt,
        Accuracy = runColumn("accuracy").tableAt,
        Time = runColumn("run_ms").tableAt,
        Speed = runColumn("speed").tableAt,
        EndedBy = runColumn("ended_by").tableAt,
        Draw = runColumn("weak_keys").tableAt,
        // Spans every declared table column. Columns without a case of their own in data() show
        // empty cells.
        ColumnCount = kRunTableColumns
    };

    using QAbstractTableModel::QAbstractTableModel;

    // `localOffset`: the UTC offset here, in seconds; a run typed in
    // another says its own.
    void setRows(std::vector<RunRow> rows, int localOffset)
    {
        // A full reset, because the whole set of rows is replaced. sortRows runs before
        // endResetModel, so the new rows arrive already in the order the header indicator shows.
        beginResetModel();
        m_rows = std::move(rows);
        m_localOffset = localOffset;
        sortRows();
        endResetModel();
    }
    // True when at least one run started at a UTC offset other than the local one. showRuns then
    // widens the 开始 column to make room for the zone.
    bool showsOffsets() const
    {
        return std::any_of(m_rows.begin(), m_rows.end(),
                           [this](const RunRow& row) { return showsOffset(row); });
    }
    const std::vector<RunRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat: no index has children.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal captions are given, because the vertical header is hidden.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        // A section that runTableColumn does not know gets no caption rather than a crash.
        const RunColumn* column = runTableColumn(section);
        return column != nullptr
                   ? QString::fromUtf8(column->tableHeader.data(),
                                       static_cast<qsizetype>(column->tableHeader.size()))
                   : QVariant();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Guards against an index that a view kept from before a reset.
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const RunRow& row = m_rows[static_cast<std::size_t>(index.row())];
        if (role == Qt::TextAlignmentRole) {
            // Text columns lean left and number columns lean right, so that digits line up across
            // the rows.
            return index.column() <= Style || index.column() >= EndedBy
                       ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (index.column()) {
        case Started: {
            // The time is shown in the offset the run was recorded in. The zone's abbreviation is
            // added only when that offset differs from the local one.
            QString text = row.started.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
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
            // Trimmed of any blanks that withSignBlank leaves around the number, so the
            // right-aligned cell ends flush.
            return QString::fromStdString(withSignBlank(row.total)).trimmed();
        case Typed: // short of the total when the run was stopped
            return number(row.typed);
        case Hits:
            return row.hits;
        case Accuracy:
            // An empty stored accuracy means the run has none; the cell stays blank instead of
            // showing accuracyValue.
            return row.accuracy.isEmpty() ? QString()
                                          : number(row.accuracyValue) + QLatin1Char('%');
        case Time:
            return duration(row.runMs, true);
        case Speed:
            return row.speed.isEmpty() ? QString() : number(row.speedValue);
        case EndedBy:
            return endedByText(row.endedBy);
        case Draw:
            // Only the runs drawn from weak keys are marked; all others stay blank.
            return row.weakKeys ? kWeakKeysDraw : QString();
        default:
            return {};
        }
    }
    // Remembers the column and the direction, so that later setRows calls keep this order. The
    // rows are reordered between the two layout signals, so the views read them again.
    void sort(int column, Qt::SortOrder order) override
    {
        m_column = column;
        m_order = order;
        Q_EMIT layoutAboutToBeChanged();
        sortRows();
        Q_EMIT layoutChanged();
    }

private:
    // Sorts by a key computed once per row and then moves each row once into a new vector.
    void sortRows()
    {
        // Started, and any column without a case here, sorts by the record id. A clock that was
        // set back therefore cannot change the order.
        const auto key = [this](const RunRow& row) -> double {
            switch (m_column) {
            case Style:
                return static_cast<double>(row.style);
            case Level:
                return row.levelValue;
            case Total:
                return row.total;
            case Typed:
                return row.typed;
            case EndedBy: // in the order of endedByText's names
                return static_cast<double>(endedByRank(row.endedBy));
            case Draw:
                return row.weakKeys ? 1.0 : 0.0;
            case Hits:
                return static_cast<double>(row.hits);
            case Accuracy:
                return row.accuracyValue;
            case Time:
                return static_cast<double>(row.runMs);
            case Speed:
                return row.speedValue;
            default: // in the order recorded: a clock set back does not reorder
                return static_cast<double>(row.id);
            }
        };
        // Each row's key worked out once, not at every comparison (100,000
        // rows take 1.7 million), and the rows moved once, in the end.
        struct Keyed {
            // The row's value in the sort column.
            double key;
            // Breaks ties between equal keys.
            qint64 id;
            // The row's place in m_rows before sorting, used to move it afterwards.
            std::size_t at;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            keyed.push_back({key(m_rows[i]), m_rows[i].id, i});
        }
        // Equal keys keep the latest recorded first, whatever the direction.
        const bool ascending = m_order == Qt::AscendingOrder;
        // Ties go by id, newest first, whatever the direction. For two runs at speed 60 with ids 7
        // and 9, run 9 comes first both ascending and descending.
        std::sort(keyed.begin(), keyed.end(), [ascending](const Keyed& a, const Keyed& b) {
            if (a.key != b.key) {
                return ascending ? a.key < b.key : b.key < a.key;
            }
            return a.id > b.id;
        });
        std::vector<RunRow> sorted;
        sorted.reserve(m_rows.size());
        for (const Keyed& k : keyed) {
            // Each index appears once in keyed, so each row is moved exactly once and no
            // moved-from row is read again.
            sorted.push_back(std::move(m_rows[k.at]));
        }
        // The sorted rows take the place of the old vector; the old one, now holding only
        // moved-from rows, is dropped.
        m_rows.swap(sorted);
    }
    bool showsOffset(const RunRow& row) const
    {
        // A run with no valid start time never shows an offset.
        return row.started.isValid() && row.started.offsetFromUtc() != m_localOffset;
    }

    std::vector<RunRow> m_rows;
    int m_localOffset = 0;
    // Matches the header's initial indicator, Started descending, which build sets, so the first
    // setRows already shows the order the header claims.
    int m_column = Started;
    Qt::SortOrder m_order = Qt::DescendingOrder;
};

// What one job read for the window: the runs of a filter, and with a
// whole reading the summary and the styles.
struct HistoryWindow::RunsRead {
    // The request number that ask() gave. applyRuns drops the result when m_asked has moved on
    // since.
    int asked = 0;
    // Only a whole reading fills the summary and the styles; otherwise these stay empty and are
    // ignored.
    bool whole = false;
    HistorySummary summary;
    std::vector<std::pair<int, QString>> styles;
    std::vector<RunRow> runs;
    // Built on the reading thread, so the GUI thread only copies the points into the series.
    ChartSeries chart; // drawn from `runs` there too
    // The reader's problemText(): empty when everything was read.
    QString problem;
};

// What the keys lane read: the per-target sums, the keys pressed instead, and the drill summary,
// together with the request number and any problem.
struct HistoryWindow::KeysRead {
    int asked = 0;
    std::vector<KeyFigures> figures;
    std::map<TargetCode, std::vector<PressedInstead>> pressed;
    DrillSummary drill;
    QString problem;
};

// With readInBackground, two threads each host a plain QObject. Jobs posted to those objects run
// on their threads, so the runs and the key sums are read side by side.
HistoryWindow::HistoryWindow(HistoryWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("Kelvane - 成绩记录"));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Without this flag no threads exist, m_reads stays null, and post() and deliver() run their
    // work at once.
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
    // The widgets must exist before reload(), because ask() writes to them right away.
    build();
    if (m_context.store != nullptr) {
        // A closed window is read afresh when shown again (RunHistory::
        // showWindow): not after every run meanwhile.
        connect(m_context.store, &HistoryStore::recorded, this, [this] {
            // A hidden window is not read after every run; it is read again when it is shown.
            if (isVisible()) {
                reload();
            }
        });
        connect(m_context.store, &HistoryStore::healthChanged, this, &HistoryWindow::showHealth);
    }
    // The first reading; until it arrives the summary says it is reading.
    reload();
}

// Both threads are stopped and waited for before their objects are deleted, and no job is left
// running with this window gone.
HistoryWindow::~HistoryWindow()
{
    if (m_readThread != nullptr) {
        // A job under way stops at its next query; those queued are dropped.
        m_latest->store(-1);
        // Both threads are asked to quit before either is waited for, so they wind down together.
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

// Jobs on one lane run one after another, in the order they were posted, on that lane's thread.
// The runs and the keys lanes do not wait for each other.
void HistoryWindow::post(std::function<void()> job, Lane lane)
{
    if (m_reads != nullptr) {
        QMetaObject::invokeMethod(lane == Lane::Keys ? m_keyReads : m_reads, std::move(job),
                                  Qt::QueuedConnection);
    } else {
        job();
    }
}

// Sends a result back to the window's own thread, where widgets may be touched. Without background
// threads it runs at once.
void HistoryWindow::deliver(std::function<void()> show)
{
    if (m_reads != nullptr) {
        // Dropped if the window is gone by then.
        QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
    } else {
        show();
    }
}

// Empty when there is no store; ask() then reads nothing at all.
QString HistoryWindow::databasePath() const
{
    return m_context.store != nullptr ? m_context.store->databasePath() : QString();
}

// Builds the window from top to bottom: notices, summary, controls, chart, heat map and weakest
// lists, and the run table.
void HistoryWindow::build()
{
    auto* layout = new QVBoxLayout(this);

    // Hidden until showHealth has a problem to show.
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

    // Follows the menu item's check state, both at start and through its toggled signal.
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

    auto* controls = new QHBoxLayout;
    // Each button's id is its Range value, so idClicked can be cast straight back to a Range.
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
    // activated fires only on a user's choice, so showStyles can refill and reselect the box
    // without calling setStyleFilter again.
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
    // The -1 item stands for every kind; the lambda below turns a negative id into no kind filter.
    m_kindBox->addItem(QStringLiteral("全部种类"), -1);
    const std::pair<RunKind, const char*> kinds[] = {
        {RunKind::Keys, "按键"}, {RunKind::Radicals, "字根"},   {RunKind::Characters, "单字"},
        {RunKind::Text, "文章"}, {RunKind::ShortCodes, "简码"}, {RunKind::Phrases, "词组"}};
    for (const auto& [kind, name] : kinds) {
        m_kindBox->addItem(QString::fromUtf8(name), static_cast<int>(kind));
    }
    connect(m_kindBox, &QComboBox::activated, this, [this](int index) {
        const int kind = m_kindBox->itemData(index).toInt();
        setKindFilter(kind < 0 ? std::nullopt : std::optional(static_cast<RunKind>(kind)));
    });
    controls->addWidget(m_kindBox);
    // In the row of controls, whose height its text never changes: the
    // chart is not laid out again when it comes and goes.
    controls->addSpacing(12);
    // Empty while nothing is pending (see showStatus).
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
    layout->addLayout(controls);

    auto* middle = new QHBoxLayout;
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
        // A band is an area between a lower and an upper line, both owned by the chart.
        auto* area = new QAreaSeries(new QLineSeries(chart), new QLineSeries(chart));
        chart->addSeries(area);
        // The band gets no legend entry of its own; its line's entry already stands for it.
        chart->legend()->markers(area).first()->setVisible(false);
        return area;
    };
    // The bands are added before the lines so that they are drawn under them.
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
    // Stays hidden until showRuns has points for weak-key runs.
    m_weakKeyRuns->setVisible(false);
    chart->addSeries(m_weakKeyRuns);
    for (const auto& [area, line] :
         {std::pair{m_speedBand, m_speed}, {m_accuracyBand, m_accuracy}}) {
        // The chart gives each line its colour when the line is added, so this loop must come
        // after addSeries. The band then takes a faint copy of that colour.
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
    // Accuracy is always shown from 0 to 100; only the speed axis follows the data.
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
    // The weak-key markers sit at their run's speed, so they share the speed axis.
    m_weakKeyRuns->attachAxis(m_timeAxis);
    m_weakKeyRuns->attachAxis(m_speedAxis);
    m_chartView = new QChartView(chart, this);
    m_chartView->setAccessibleName(QStringLiteral("速度和正确率图表"));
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
    // The two buttons share a parent and so are exclusive; the toggled state of this one alone
    // decides the measure.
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
    // Pointers to the member pointers, so that the loop can create both labels and store them.
    const std::pair<QLabel**, const char*> lists[] = {{&m_weakestRadicals, "最需练习的字根"},
                                                      {&m_weakestCharacters, "最需练习的单字"}};
    for (const auto& [label, name] : lists) {
        auto* box = new QGroupBox(QString::fromUtf8(name), this);
        auto* boxLayout = new QVBoxLayout(box);
        *label = new QLabel(box);
        caption(*label, QString::fromUtf8(name));
        (*label)->setWordWrap(true);
        boxLayout->addWidget(*label);
        drillLists->addWidget(box, 1);
        // Hidden until showDrill finds runs of that drill or the kind filter names it.
        box->hide();
    }
    right->addLayout(drillLists);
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
    // Matches the model's default order, so the indicator is right before any click.
    m_table->horizontalHeader()->setSortIndicator(RunTableModel::Started, Qt::DescendingOrder);
    m_table->setWordWrap(false);
    // Tab leaves the table (the arrows move between its cells); Enter sorts
    // by the focused cell's column, again the other way.
    m_table->setTabKeyNavigation(false);
    // The frame drawn by this delegate marks the focused cell that Enter would sort by.
    m_table->setItemDelegate(new FocusFrameDelegate(m_table));
    // Lets eventFilter catch Enter before the view acts on it.
    m_table->installEventFilter(this);
    m_table->setToolTip(QStringLiteral("按回车键按光标所在列排序，再按一次反向排序"));
    // Widths from the texts the columns hold: fitting them to the contents
    // would measure every one of thousands of rows.
    const QFontMetrics metrics(m_table->font());
    const auto widthOf = [&](const QString& text) { return metrics.horizontalAdvance(text) + 24; };
    QHeaderView* header = m_table->horizontalHeader();
    // The style column takes whatever width is left over.
    header->setSectionResizeMode(RunTableModel::Style, QHeaderView::Stretch);
    const std::pair<int, const char*> samples[] = {
        {RunTableModel::Started, "0000-00-00 00:00"}, {RunTableModel::Level, "级别00"},
        {RunTableModel::Total, "总数0000"},           {RunTableModel::Hits, "击中0000"},
        {RunTableModel::Accuracy, "正确率000"},       {RunTableModel::Time, "0小时00分00.0秒"},
        {RunTableModel::Speed, "速度（个/分）"},      {RunTableModel::Typed, "已打0000"},
        {RunTableModel::EndedBy, "结束方式0"},        {RunTableModel::Draw, "薄弱键0"}};
    for (const auto& [column, sample] : samples) {
        // Each width is the sample's width plus 24 pixels of margin.
        header->resizeSection(column, widthOf(QString::fromUtf8(sample)));
    }
    // Enabling sorting makes the view sort by its current indicator at once, which is the model's
    // own default.
    m_table->setSortingEnabled(true);
    layout->addWidget(m_table, 2);

    // Every change of sort, by header click or by Enter, updates what screen readers are told.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { describeSort(); });
    describeSort();

    // Escape closes the window from any widget inside it.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // Writes the legend for the starting measure, miss rate.
    setHeatMeasureReaction(false);
    resize(1100, 700);
}

// Enter or Return with no modifier, or only the keypad one, sorts the table. With Shift or another
// modifier the key passes on.
bool HistoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            sortByFocusedColumn();
            // Consumed, so the view does not also act on the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Sorts by the focused cell's column, or by Started when no cell is focused. If the header already
// sorts by that column, the direction flips: with Speed descending, Enter on a Speed cell gives
// ascending, while Enter on an Accuracy cell gives descending.
void HistoryWindow::sortByFocusedColumn()
{
    const QModelIndex current = m_table->currentIndex();
    const int column = current.isValid() ? current.column() : RunTableModel::Started;
    const QHeaderView* header = m_table->horizontalHeader();
    // A new column starts from the top: the latest, the most, the fastest.
    Qt::SortOrder order = Qt::DescendingOrder;
    if (header->sortIndicatorSection() == column) {
        order = header->sortIndicatorOrder() == Qt::DescendingOrder ? Qt::AscendingOrder
                                                                    : Qt::DescendingOrder;
    }
    // Moving the header's indicator fires sortIndicatorChanged, which calls describeSort.
    m_table->sortByColumn(column, order);
    if (current.isValid()) { // the focus stays in the column, at the top
        m_table->setCurrentIndex(m_model->index(0, column));
    }
}

// Tells screen readers the sort column and direction and how to change them, as the accessible
// description of the table.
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

// Builds the filter from the current range, style and kind. The range is counted back from the
// context's clock, and All leaves since unset.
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

// A store that is not healthy is checked again first, so a problem that has cleared stops being
// shown.
void HistoryWindow::reload()
{
    if (m_context.store != nullptr && m_context.store->health() != HistoryStore::Health::Ok) {
        m_context.store->recheck(); // a lock since let go is said no more
    }
    ask(true);
}

// Starts a new reading. A newer request makes older results count as stale.
void HistoryWindow::ask(bool whole)
{
    // A whole reading still on its way is asked again whole, or its
    // summary would never come.
    whole = whole || m_wholePending;
    // A new request number, also stored in the shared latest value. Jobs that are already queued
    // compare against it and stop when they are out of date.
    const int asked = ++m_asked;
    m_latest->store(asked);
    m_wholePending = whole;
    m_runsPending = true;
    m_keysPending = true;
    // Only before the first whole reading is shown; later reloads leave the old summary up until
    // the new one comes.
    if (!m_shownOnce) {
        say(m_summary, QStringLiteral("正在读取成绩记录…"));
    }
    // Marks each keys-based view as being computed until the keys lane answers.
    m_heatMap->setCalculating(true);
    say(m_weakest, QStringLiteral("计算中…"));
    say(m_weakestRadicals, QStringLiteral("计算中…"));
    say(m_weakestCharacters, QStringLiteral("计算中…"));
    showStatus();
    // Without a store, an empty whole reading and empty keys are delivered; the summary then says
    // there are no runs yet.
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
    // Everything the jobs need is copied here on the GUI thread, so the jobs read no window
    // members from their own thread.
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
            // The summary and the style list are read only for a whole reading, which is what
            // filter changes skip.
            read.summary = reader.summary(now);
            read.styles = reader.styles();
        }
        read.runs = reader.runs(runs);
        read.chart = chartSeries(read.runs);
        read.problem = reader.problemText();
        deliver([this, read = std::move(read)]() mutable { applyRuns(std::move(read)); });
    });
    // The per-key sums beside, on a thread and a connection of their own:
    // over many runs they take as long as the runs, and need not wait.
    post(
        [this, latest = m_latest, asked, path, runs] {
            // The keys job, too, checks the request number first; a job whose request has been
            // replaced never opens the file.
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
                // Checked again on the GUI thread, because a newer request may have come while the
                // job was reading.
                if (keys.asked != m_asked) {
                    return;
                }
                m_keysPending = false;
                m_keysProblem = keys.problem;
                applyKeys(keys.figures, keys.pressed);
                showDrill(keys.drill);
                // The keys lane's problem may be the first one known, so the notice is rebuilt as
                // well.
                showHealth();
                showStatus();
            });
        },
        Lane::Keys);
}

// Shows a runs reading unless a newer request has replaced it.
void HistoryWindow::applyRuns(RunsRead read)
{
    if (read.asked != m_asked) {
        return;
    }
    m_runsPending = false;
    // Set before showSummary, which uses it to tell "no runs" from "could not read".
    m_runsProblem = read.problem;
    if (read.whole) {
        m_wholePending = false;
        m_shownOnce = true;
        showSummary(read.summary);
        const int style = m_style;
        showStyles(read.styles);
        // showStyles resets m_style when the chosen style no longer has runs. These runs were read
        // for the old style, so they are not shown; a new reading of every style is asked instead.
        // It need not be whole, since the summary is already shown.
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

// One line of status, in order of priority: clearing, then reading runs, then computing keys, else
// empty.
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
    // A second clear cannot be started while one is under way.
    m_clearButton->setEnabled(!m_clearing);
}

void HistoryWindow::setRange(Range range)
{
    m_range = range;
    // Also checks the button when the range was set other than by a click.
    if (QAbstractButton* button = m_ranges->button(static_cast<int>(range))) {
        button->setChecked(true);
    }
    ask(false);
}

void HistoryWindow::setStyleFilter(int style)
{
    m_style = style;
    // Keeps the box showing the chosen style when the call did not come from the box.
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

// Shows the drill figures' text only when there is any. Each weakest list's box is shown when the
// reading holds runs of that drill, or when the kind filter names it.
void HistoryWindow::showDrill(const DrillSummary& drill)
{
    const QString figures = drillFiguresText(drill, m_kind);
    say(m_drillFigures, figures);
    m_drillFigures->setVisible(!figures.isEmpty());
    // An empty list means no misses when everything was read; if the keys lane met a problem, it
    // says nothing was read.
    const QString none = m_keysProblem.isEmpty() ? QStringLiteral("所选记录中没有打错过的。")
                                                 : QStringLiteral("没有读出练习数据。");
    const QString radicals = weakestItemsText(drill.weakestRadicals);
    const QString characters = weakestItemsText(drill.weakestCharacters);
    say(m_weakestRadicals, radicals.isEmpty() ? none : radicals);
    say(m_weakestCharacters, characters.isEmpty() ? none : characters);
    m_weakestRadicals->parentWidget()->setVisible(drill.radicalRuns > 0 ||
                                                  m_kind == RunKind::Radicals);
    m_weakestCharacters->parentWidget()->setVisible(drill.characterRuns > 0 ||
                                                    m_kind == RunKind::Characters);
}

void HistoryWindow::setHeatMeasureReaction(bool reaction)
{
    m_heatMap->setMeasure(reaction ? HeatMap::Measure::ReactionTime : HeatMap::Measure::MissRate);
    showHeatLegend();
}

// The miss-rate legend is fixed. The reaction legend shows the span the heat map has; without one
// it falls back to relative words.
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

// Problems from both lanes come first, each text once, since both readers may meet the same file.
// The store's own health follows. All of it is joined into one line.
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

// With no runs, the text tells an empty history apart from one that could not be read, using the
// runs lane's problem.
void HistoryWindow::showSummary(const HistorySummary& s)
{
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

// Refills the style box from the styles read, with 全部风格 first.
void HistoryWindow::showStyles(const std::vector<std::pair<int, QString>>& styles)
{
    m_styleBox->clear();
    m_styleBox->addItem(QStringLiteral("全部风格"), -1);
    for (const auto& [style, caption] : styles) {
        m_styleBox->addItem(caption, style);
    }
    const int index = m_styleBox->findData(m_style);
    // The chosen style has no runs any more; applyRuns sees the change and reads again.
    if (index < 0) {
        m_style = -1; // that style's runs are gone
    }
    m_styleBox->setCurrentIndex(std::max(index, 0));
}

// First finds the span of the valid start times. With at most runsLimit rows each run is a point;
// otherwise the runs are averaged by day, or by week when there are more than daysLimit days.
ChartSeries chartSeries(const std::vector<RunRow>& rows, std::size_t runsLimit,
                        std::size_t daysLimit)
{
    ChartSeries chart;
    for (const RunRow& row : rows) {
        if (row.started.isValid()) {
            // Only valid start times count toward first and last, so an invalid one cannot drag
            // the axis back.
            chart.first = chart.first.isValid() ? std::min(chart.first, row.started) : row.started;
            chart.last = chart.last.isValid() ? std::max(chart.last, row.started) : row.started;
        }
    }
    if (rows.size() <= runsLimit) {
        for (const RunRow& row : rows) {
            const auto time = static_cast<double>(row.started.toMSecsSinceEpoch());
            chart.speed.append({time, row.speedValue});
            chart.accuracy.append({time, row.accuracyValue});
            chart.fastest = std::max(chart.fastest, row.speedValue);
            if (row.weakKeys) {
                chart.weakKeys.append({time, row.speedValue});
            }
        }
        return chart;
    }
    // By the day the run was typed on, where it was typed.
    struct Bucket {
        double time = 0, speed = 0, accuracy = 0;
        double slowest = 0, fastest = 0, leastAccurate = 0, mostAccurate = 0;
        qint64 runs = 0;
        bool weakKeys = false;
    };
    const auto group = [&](bool weeks) {
        std::map<qint64, Bucket> buckets;
        for (const RunRow& row : rows) {
            if (!row.started.isValid()) {
                continue;
            }
            const QDate day = row.started.date();
            // A week's key is the Julian day of its Monday. dayOfWeek is 1 for Monday, so a
            // Wednesday's key is its day minus 2, the same as that week's Monday.
            const qint64 key =
                weeks ? day.toJulianDay() - (day.dayOfWeek() - 1) : day.toJulianDay();
            Bucket& b = buckets[key];
            // The first run sets the lows and highs, so the zeros a bucket starts with never pull
            // the band's lower edge down.
            if (b.runs == 0) {
                b.slowest = b.fastest = row.speedValue;
                b.leastAccurate = b.mostAccurate = row.accuracyValue;
            }
            ++b.runs;
            b.time += static_cast<double>(row.started.toMSecsSinceEpoch());
            b.speed += row.speedValue;
            b.accuracy += row.accuracyValue;
            b.slowest = std::min(b.slowest, row.speedValue);
            b.fastest = std::max(b.fastest, row.speedValue);
            b.leastAccurate = std::min(b.leastAccurate, row.accuracyValue);
            b.mostAccurate = std::max(b.mostAccurate, row.accuracyValue);
            b.weakKeys = b.weakKeys || row.weakKeys;
        }
        return buckets;
    };
    chart.span = ChartSeries::Span::Day;
    std::map<qint64, Bucket> buckets = group(false);
    if (buckets.size() > daysLimit) {
        chart.span = ChartSeries::Span::Week;
        buckets = group(true);
    }
    for (const auto& [key, b] : buckets) {
        const auto n = static_cast<double>(b.runs);
        // A bucket's point sits at the mean start time of its runs: two runs at 09:00 and 11:00
        // put the point at 10:00.
        const double time = b.time / n;
        chart.speed.append({time, b.speed / n});
        chart.accuracy.append({time, b.accuracy / n});
        chart.speedLow.append({time, b.slowest});
        chart.speedHigh.append({time, b.fastest});
        chart.accuracyLow.append({time, b.leastAccurate});
        chart.accuracyHigh.append({time, b.mostAccurate});
        chart.fastest = std::max(chart.fastest, b.fastest);
        // A bucket with any weak-key run is marked at its mean speed, which is on the speed line.
        if (b.weakKeys) {
            chart.weakKeys.append({time, b.speed / n});
        }
    }
    return chart;
}

// The speed axis's top and tick count. For a fastest run of 87: wanted is 95.7 and rough is 15.95,
// so power is 10 and the step is 20, the first of 10, 20, 50 that reaches rough. That gives 5
// steps, a top of 100 and 6 ticks. With no runs, wanted is 10, which gives a step of 2 and a top
// of 10.
AxisScale speedAxisScale(double fastest)
{
    // Steps of 1, 2 or 5 times a power of ten, six at most.
    const double wanted = std::max(10.0, fastest * 1.1);
    const double rough = wanted / 6;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Used when not even 5 times the power reaches rough; for rough 6.5 the step is 10.
    double step = 10 * power;
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    }
    // The small amount taken off keeps an exact multiple, such as 100 over 20, from rounding up to
    // an extra step through floating-point error. Since step is at least wanted / 6, there are
    // never more than six steps.
    const int steps = static_cast<int>(std::ceil(wanted / step - 1e-9));
    return {step * steps, steps + 1};
}

// Fills the chart, then the table. The rows are moved into the model last, after the chart has
// used only the precomputed series.
void HistoryWindow::showRuns(std::vector<RunRow> rows, const ChartSeries& chart)
{
    m_speed->replace(chart.speed);
    m_accuracy->replace(chart.accuracy);
    m_speedBand->upperSeries()->replace(chart.speedHigh);
    m_speedBand->lowerSeries()->replace(chart.speedLow);
    m_accuracyBand->upperSeries()->replace(chart.accuracyHigh);
    m_accuracyBand->lowerSeries()->replace(chart.accuracyLow);
    m_weakKeyRuns->replace(chart.weakKeys);
    m_weakKeyRuns->setVisible(!chart.weakKeys.isEmpty());
    // Few points are drawn as dots too, so that a single run shows.
    m_speed->setPointsVisible(chart.speed.size() <= 60);
    m_accuracy->setPointsVisible(chart.accuracy.size() <= 60);
    const QString mean = chart.span == ChartSeries::Span::Day    ? QStringLiteral("，每日平均")
                         : chart.span == ChartSeries::Span::Week ? QStringLiteral("，每周平均")
                                                                 : QString();
    m_speed->setName(QStringLiteral("打字速度 (个/分%1)").arg(mean));
    // In "%%1" the first % stays as text and %1 takes the suffix, so with days this reads "正确率
    // (%，每日平均)".
    m_accuracy->setName(QStringLiteral("正确率 (%%1)").arg(mean));

    QDateTime first = chart.first;
    QDateTime last = chart.last;
    // With no valid runs the axis shows the last day, as it does before the first reading.
    if (!first.isValid()) {
        first = m_context.now().addDays(-1);
        last = m_context.now();
    }
    // A span under an hour, such as a single run, is widened by half an hour on each side, so the
    // points do not sit on the axis's edges.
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
    // The local offset is taken now, so rows show their zone only when it differs from the offset
    // at this moment.
    m_model->setRows(std::move(rows), m_context.now().offsetFromUtc());
    // The 开始 column is widened only when some row carries a zone abbreviation.
    if (m_model->showsOffsets()) {
        const QFontMetrics metrics(m_table->font());
        m_table->horizontalHeader()->resizeSection(
            RunTableModel::Started,
            metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00 UTC+00:00")) + 24);
    }
}

// Gives the heat map every figure and lists the five weakest keys with their miss rate and, when
// known, their mean reaction.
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
    // The weakest targets are looked up in the merged figures, where a and A are one key, so their
    // figures agree with the ranking.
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
    if (chart.speed.isEmpty()) {
        m_chartView->setAccessibleDescription(QStringLiteral("所选记录中没有练习。"));
        return;
    }
    const QString what = chart.span == ChartSeries::Span::Day    ? QStringLiteral("每日平均")
                         : chart.span == ChartSeries::Span::Week ? QStringLiteral("每周平均")
                                                                 : QStringLiteral("每次练习");
    // Per-run points carry their time of day; day and week means carry only the date.
    const QString format = chart.span == ChartSeries::Span::Run ? QStringLiteral("yyyy-MM-dd HH:mm")
                                                                : QStringLiteral("yyyy-MM-dd");
    const auto when = [&](double ms) {
        // Times are shown in the current time zone of the context's clock.
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), m_context.now().timeZone())
            .toString(format);
    };
    constexpr qsizetype kSaid = 30;
    // Only the last 30 points are spoken: of 45 points, those from index 15 on.
    const qsizetype from = std::max<qsizetype>(0, chart.speed.size() - kSaid);
    QStringList lines;
    lines << QStringLiteral("%1，共 %2 个点，从 %3 到 %4。")
                 .arg(what)
                 .arg(chart.speed.size())
                 .arg(when(chart.speed.first().x()), when(chart.speed.last().x()));
    if (from > 0) {
        lines << QStringLiteral("最近 %1 个点：").arg(kSaid);
    }
    // Weak-key points were appended with the same x as their speed points, so exact equality finds
    // them.
    const auto weak = [&](double x) {
        return std::any_of(chart.weakKeys.begin(), chart.weakKeys.end(),
                           [x](const QPointF& p) { return p.x() == x; });
    };
    for (qsizetype i = from; i < chart.speed.size(); ++i) {
        QString line = QStringLiteral("%1：速度 %2 个/分，正确率 %3%")
                           .arg(when(chart.speed[i].x()))
                           .arg(number(std::round(chart.speed[i].y() * 10) / 10))
                           .arg(number(std::round(chart.accuracy[i].y() * 10) / 10));
        if (weak(chart.speed[i].x())) {
            line += QStringLiteral("，按薄弱键出题");
        }
        lines << line;
    }
    m_chartView->setAccessibleDescription(lines.join(QLatin1Char('\n')));
}

QByteArray HistoryWindow::csv() const
{
    return csvOf(databasePath());
}

namespace {

// Builds the CSV file: the runs table, an empty record, then the per-key table. The key figures
// are taken over every run, since the filter is empty.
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
    // The UTF-8 byte order mark goes before the first record.
    std::string text = "\xEF\xBB\xBF";
    const auto line = [&](const QStringList& fields) {
        std::vector<std::string> row;
        for (const QString& field : fields) {
            row.push_back(utf8(field));
        }
        row.resize(width);
        text += csvLine(row);
    };
    line(runColumns);
    // The place of ended_by among the declared columns, found by pointer difference. Each exported
    // row's field at that place is replaced by its Chinese name.
    const auto endedBy = static_cast<int>(&runColumn("ended_by") - kRunColumns.data());
    for (QStringList row : reader.exportedRuns()) {
        row[endedBy] = endedByText(row[endedBy]);
        line(row);
    }
    // An empty record separates the runs table from the keys table.
    line({});
    line(keyColumns);
    const auto pressed = reader.pressedInstead({});
    for (const KeyFigures& f : reader.keyFigures({})) {
        QStringList instead;
        if (const auto found = pressed.find(f.target); found != pressed.end()) {
            for (const PressedInstead& p : found->second) {
                // Each key pressed instead is written as "name×times", and all of them go into one
                // field separated by spaces.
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

// Asks for a file name, then reads the CSV on a reading thread and writes it back on the window's
// thread.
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
    // Cancelled, or no name given: nothing is exported.
    if (!path || path->isEmpty()) {
        return;
    }
    // A name without a suffix gets ".csv".
    if (QFileInfo(*path).suffix().isEmpty()) {
        *path += QStringLiteral(".csv");
    }
    // Read where every read is; written here, by the program's safe save.
    m_exportButton->setEnabled(false);
    post([this, source = databasePath(), path = *path, title] {
        QByteArray bytes = csvOf(source);
        deliver([this, bytes = std::move(bytes), path, title] {
            m_exportButton->setEnabled(true);
            // Writing fails both when no saveFile was given and when it returns false; either way
            // the user is told the path.
            if (!m_context.saveFile || !m_context.saveFile(path, bytes)) {
                m_context.dialogs->message(
                    this, title,
                    QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path)));
            }
        });
    });
}

// Asks before clearing, then lets the store clear and reads again when it answers.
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
    // The store answers later; the QPointer makes the answer do nothing if the window has been
    // destroyed by then.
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
        // Read again whether or not the clearing worked, so the window shows what the file now
        // holds.
        window->reload();
    });
}

} // namespace kelvane

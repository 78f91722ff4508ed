#include "history/historywindow.h"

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
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

QString duration(qint64 ms, bool withTenths)
{
    ms = std::max<qint64>(ms, 0);
    const qint64 hours = ms / 3600000;
    const qint64 minutes = ms / 60000 % 60;
    const qint64 seconds = ms / 1000 % 60;
    if (hours > 0) {
        return QStringLiteral("%1小时%2分").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
    }
    if (withTenths) {
        return QStringLiteral("%1分%2.%3秒")
            .arg(minutes)
            .arg(seconds, 2, 10, QLatin1Char('0'))
            .arg(ms / 100 % 10);
    }
    return QStringLiteral("%1分%2秒").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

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

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

// The runs as the table lists them; sorting reorders the rows in place.
class RunTableModel final : public QAbstractTableModel {
public:
    enum Column { Started, Style, Level, Total, Hits, Accuracy, Time, Speed, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<RunRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        sortRows();
        endResetModel();
    }
    const std::vector<RunRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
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
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const RunRow& row = m_rows[static_cast<std::size_t>(index.row())];
        if (role == Qt::TextAlignmentRole) {
            return index.column() <= Style ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (index.column()) {
        case Started:
            return row.started.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        case Style:
            return row.styleCaption;
        case Level:
            return row.level;
        case Total:
            return row.total;
        case Hits:
            return row.hits;
        case Accuracy:
            return row.accuracy.isEmpty() ? QString() : number(row.accuracyValue) + QLatin1Char('%');
        case Time:
            return duration(row.runMs, true);
        case Speed:
            return row.speed.isEmpty() ? QString() : number(row.speedValue);
        default:
            return {};
        }
    }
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
                return {static_cast<double>(row.total), {}};
            case Hits:
                return {static_cast<double>(row.hits), {}};
            case Accuracy:
                return {row.accuracyValue, {}};
            case Time:
                return {static_cast<double>(row.runMs), {}};
            case Speed:
                return {row.speedValue, {}};
            default:
                return {static_cast<double>(row.started.toMSecsSinceEpoch()), {}};
            }
        };
        // Equal keys keep the newest first, whatever the direction.
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const RunRow& a, const RunRow& b) {
            const auto ka = key(a);
            const auto kb = key(b);
            if (ka != kb) {
                return m_order == Qt::AscendingOrder ? ka < kb : kb < ka;
            }
            const qint64 ta = a.started.toMSecsSinceEpoch();
            const qint64 tb = b.started.toMSecsSinceEpoch();
            return ta != tb ? ta > tb : a.id > b.id;
        });
    }

    std::vector<RunRow> m_rows;
    int m_column = Started;
    Qt::SortOrder m_order = Qt::DescendingOrder;
};

HistoryWindow::HistoryWindow(HistoryWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("Kelvane - 成绩记录"));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    build();
    if (m_context.store != nullptr) {
        connect(m_context.store, &HistoryStore::recorded, this, &HistoryWindow::reload);
        connect(m_context.store, &HistoryStore::healthChanged, this, &HistoryWindow::showHealth);
    }
    reload();
}

HistoryWindow::~HistoryWindow()
{
    for (KeyJob& job : m_keyJobs) {
        job.thread.join();
    }
}

QString HistoryWindow::databasePath() const
{
    return m_context.store != nullptr ? m_context.store->databasePath() : QString();
}

void HistoryWindow::build()
{
    auto* layout = new QVBoxLayout(this);

    m_notice = new QLabel(this);
    m_notice->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_notice->setWordWrap(true);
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
    controls->addStretch(1);
    auto* exportButton = new QPushButton(QStringLiteral("导出CSV…"), this);
    connect(exportButton, &QPushButton::clicked, this, &HistoryWindow::exportCsv);
    controls->addWidget(exportButton);
    auto* clearButton = new QPushButton(QStringLiteral("清除记录…"), this);
    connect(clearButton, &QPushButton::clicked, this, &HistoryWindow::clearHistory);
    controls->addWidget(clearButton);
    layout->addLayout(controls);

    auto* middle = new QHBoxLayout;
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_speed = new QLineSeries(chart);
    m_speed->setName(QStringLiteral("打字速度 (个/分)"));
    m_accuracy = new QLineSeries(chart);
    m_accuracy->setName(QStringLiteral("正确率 (%)"));
    chart->addSeries(m_speed);
    chart->addSeries(m_accuracy);
    m_timeAxis = new QDateTimeAxis(chart);
    m_timeAxis->setTickCount(5);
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
    m_table->horizontalHeader()->setSortIndicator(RunTableModel::Started, Qt::DescendingOrder);
    m_table->setWordWrap(false);
    // Widths from the texts the columns hold: fitting them to the contents
    // would measure every one of thousands of rows.
    const QFontMetrics metrics(m_table->font());
    const auto widthOf = [&](const QString& text) { return metrics.horizontalAdvance(text) + 24; };
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(RunTableModel::Style, QHeaderView::Stretch);
    const std::pair<int, const char*> samples[] = {
        {RunTableModel::Started, "0000-00-00 00:00"}, {RunTableModel::Level, "级别00"},
        {RunTableModel::Total, "总数0000"},           {RunTableModel::Hits, "击中0000"},
        {RunTableModel::Accuracy, "正确率000"},       {RunTableModel::Time, "00分00.0秒"},
        {RunTableModel::Speed, "速度（个/分）"}};
    for (const auto& [column, sample] : samples) {
        header->resizeSection(column, widthOf(QString::fromUtf8(sample)));
    }
    m_table->setSortingEnabled(true);
    layout->addWidget(m_table, 2);

    setHeatMeasureReaction(false);
    resize(1000, 700);
}

RunFilter HistoryWindow::filter() const
{
    RunFilter filter;
    filter.style = m_style;
    if (m_range != Range::All) {
        filter.since = m_context.now().addDays(m_range == Range::Week ? -7 : -30);
    }
    return filter;
}

void HistoryWindow::reload()
{
    m_reader.reset();
    if (m_context.store != nullptr) {
        m_reader = std::make_unique<HistoryReader>(databasePath());
    }
    showHealth();
    showSummary();
    showStyles();
    showRuns();
    showKeys();
}

void HistoryWindow::setRange(Range range)
{
    m_range = range;
    if (QAbstractButton* button = m_ranges->button(static_cast<int>(range))) {
        button->setChecked(true);
    }
    showRuns();
    showKeys();
}

void HistoryWindow::setStyleFilter(int style)
{
    m_style = style;
    const int index = m_styleBox->findData(style);
    if (index >= 0) {
        m_styleBox->setCurrentIndex(index);
    }
    showRuns();
    showKeys();
}

void HistoryWindow::setHeatMeasureReaction(bool reaction)
{
    m_heatMap->setMeasure(reaction ? HeatMap::Measure::ReactionTime : HeatMap::Measure::MissRate);
    m_heatLegend->setText(reaction ? QStringLiteral("绿：最快　红：最慢")
                                   : QStringLiteral("绿：0%　红：%1% 及以上")
                                         .arg(number(kFullRedMissRate * 100)));
}

void HistoryWindow::showHealth()
{
    const bool ok =
        m_context.store == nullptr || m_context.store->health() == HistoryStore::Health::Ok;
    m_notice->setText(ok ? QString() : m_context.store->healthText());
    m_notice->setVisible(!ok);
}

void HistoryWindow::showSummary()
{
    const HistorySummary s = m_reader ? m_reader->summary(m_context.now()) : HistorySummary{};
    if (s.runs == 0) {
        m_summary->setText(QStringLiteral("还没有练习记录。完成一次练习后，成绩会记录在这里。"));
        return;
    }
    m_summary->setText(QStringLiteral("共练习 %1 次，练习时间 %2；最好速度 %3，最近一次 %4；"
                                      "最近7天平均正确率 %5")
                           .arg(s.runs)
                           .arg(duration(s.totalMs, false))
                           .arg(optionalNumber(s.bestSpeed, QStringLiteral(" 个/分")))
                           .arg(optionalNumber(s.latestSpeed, QStringLiteral(" 个/分")))
                           .arg(optionalNumber(s.weekAccuracy, QStringLiteral("%"))));
}

void HistoryWindow::showStyles()
{
    const auto styles = m_reader ? m_reader->styles() : std::vector<std::pair<int, QString>>{};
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

void HistoryWindow::showRuns()
{
    std::vector<RunRow> rows = m_reader ? m_reader->runs(filter()) : std::vector<RunRow>{};
    // Newest first, by the moment each began whatever its UTC offset.
    std::sort(rows.begin(), rows.end(), [](const RunRow& a, const RunRow& b) {
        const qint64 ta = a.started.toMSecsSinceEpoch();
        const qint64 tb = b.started.toMSecsSinceEpoch();
        return ta != tb ? ta > tb : a.id > b.id;
    });
    // The chart runs left to right, oldest first.
    QList<QPointF> speed;
    QList<QPointF> accuracy;
    speed.reserve(static_cast<qsizetype>(rows.size()));
    accuracy.reserve(static_cast<qsizetype>(rows.size()));
    double fastest = 0;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const auto x = static_cast<double>(row->started.toMSecsSinceEpoch());
        speed.append({x, row->speedValue});
        accuracy.append({x, row->accuracyValue});
        fastest = std::max(fastest, row->speedValue);
    }
    m_speed->replace(speed);
    m_accuracy->replace(accuracy);
    // Few runs are drawn as dots too, so that a single run shows.
    m_speed->setPointsVisible(rows.size() <= 60);
    m_accuracy->setPointsVisible(rows.size() <= 60);

    QDateTime first = m_context.now().addDays(-1);
    QDateTime last = m_context.now();
    if (!rows.empty()) {
        first = rows.back().started;
        last = rows.front().started;
    }
    if (first.secsTo(last) < 3600) {
        first = first.addSecs(-1800);
        last = last.addSecs(1800);
    }
    m_timeAxis->setFormat(first.daysTo(last) < 7 ? QStringLiteral("MM-dd HH:mm")
                                                 : QStringLiteral("yyyy-MM-dd"));
    m_timeAxis->setRange(first, last);
    m_speedAxis->setRange(0, std::max(10.0, fastest * 1.1));
    m_speedAxis->applyNiceNumbers();
    m_model->setRows(std::move(rows));
}

void HistoryWindow::showKeys()
{
    const RunFilter runs = filter();
    const QString path = databasePath();
    const int asked = ++m_keysAsked;
    if (!m_context.sumKeysInBackground) {
        const HistoryReader reader(path);
        applyKeys(reader.keyFigures(runs), reader.pressedInstead(runs));
        return;
    }
    // Jobs that are done are let go; one still running is joined when the
    // window goes.
    for (auto job = m_keyJobs.begin(); job != m_keyJobs.end();) {
        if (job->done->load()) {
            job->thread.join();
            job = m_keyJobs.erase(job);
        } else {
            ++job;
        }
    }
    const QPointer<HistoryWindow> window(this);
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([window, path, runs, asked, done] {
        std::vector<KeyFigures> figures;
        std::map<int, std::vector<PressedInstead>> pressed;
        {
            const HistoryReader reader(path); // a connection of this thread's own
            figures = reader.keyFigures(runs);
            pressed = reader.pressedInstead(runs);
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, asked, figures = std::move(figures), pressed = std::move(pressed)] {
                if (window != nullptr && window->m_keysAsked == asked) {
                    window->applyKeys(figures, pressed);
                }
            },
            Qt::QueuedConnection);
        done->store(true);
    });
    m_keyJobs.push_back({std::move(thread), std::move(done)});
}

void HistoryWindow::applyKeys(const std::vector<KeyFigures>& figures,
                              const std::map<int, std::vector<PressedInstead>>& pressedInstead)
{
    m_heatMap->setFigures(figures, pressedInstead);
    const std::vector<int> weakest = weakestKeys(figures, 5);
    if (weakest.empty()) {
        m_weakest->setText(QStringLiteral("所选记录中还没有按键数据。"));
        return;
    }
    QStringList lines;
    for (const int target : weakest) {
        const auto found = std::find_if(figures.begin(), figures.end(),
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
    m_weakest->setText(lines.join(QLatin1Char('\n')));
}

QByteArray HistoryWindow::csv() const
{
    const HistoryReader reader(databasePath());
    const QStringList runColumns = HistoryReader::exportColumns();
    const QStringList keyColumns = {QStringLiteral("目标"),       QStringLiteral("目标代码"),
                                    QStringLiteral("出现"),       QStringLiteral("击中"),
                                    QStringLiteral("失误"),       QStringLiteral("失误率（%）"),
                                    QStringLiteral("平均反应（毫秒）"), QStringLiteral("常误按")};
    // Every record of the file has the same number of fields, the shorter
    // table's padded with empty ones.
    const auto width = static_cast<std::size_t>(std::max(runColumns.size(), keyColumns.size()));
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
    const int endedBy = static_cast<int>(runColumns.indexOf(QStringLiteral("结束方式")));
    for (QStringList row : reader.exportedRuns()) {
        row[endedBy] = endedByText(row[endedBy]);
        line(row);
    }
    line({});
    line(keyColumns);
    const auto pressed = reader.pressedInstead({});
    for (const KeyFigures& f : reader.keyFigures({})) {
        QStringList instead;
        if (const auto found = pressed.find(f.target); found != pressed.end()) {
            for (const PressedInstead& p : found->second) {
                instead << QStringLiteral("%1×%2")
                               .arg(QString::fromStdString(keyCodeName(p.pressed)))
                               .arg(p.times);
            }
        }
        const auto mean = meanReactionMs(f);
        line({QString::fromStdString(targetName(f.target)), QString::number(f.target),
              QString::number(f.shown), QString::number(f.hits), QString::number(f.misses),
              QString::number(missRate(f) * 100, 'f', 1),
              mean ? QString::number(qRound(*mean)) : QString(), instead.join(QLatin1Char(' '))});
    }
    return QByteArray::fromStdString(text);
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
    std::optional<QString> path = m_context.dialogs->saveFileName(
        this, title, suggested, QStringLiteral("CSV 文件 (*.csv)"));
    if (!path || path->isEmpty()) {
        return;
    }
    if (QFileInfo(*path).suffix().isEmpty()) {
        *path += QStringLiteral(".csv");
    }
    if (!m_context.saveFile || !m_context.saveFile(*path, csv())) {
        m_context.dialogs->message(this, title,
                                   QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(*path)));
    }
}

void HistoryWindow::clearHistory()
{
    if (m_context.dialogs == nullptr || m_context.store == nullptr) {
        return;
    }
    const QString title = QStringLiteral("清除记录");
    if (!m_context.dialogs->question(
            this, title, QStringLiteral("清除全部成绩记录？清除后不能恢复。"))) {
        return;
    }
    if (!m_context.store->clear()) {
        m_context.dialogs->message(this, title,
                                   QStringLiteral("未能清除记录，记录保持原样。"));
    }
    reload();
}

} // namespace kelvane

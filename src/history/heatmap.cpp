/*
 * Paints the keyboard as a heat map of the chosen runs and answers tooltips and screen readers
 * from the same figures. setFigures folds the per-target figures and the pressed-instead counts
 * into one KeyState per key index, and records the fastest and slowest mean reaction time.
 * keyColor then colours each key from that state under the current measure. paintEvent draws every
 * key's outline from the key table's cap labels, and toolTipText supplies both the tooltips and
 * the accessible description. setCalculating(true) empties the keys, so the map stays grey until
 * the next setFigures.
 */
#include "history/heatmap.h"

#include "history/historytable.h"
#include "keyboard/keytable.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <limits>

namespace kelvane {
namespace {

// The keys' rows start 60 twips into the keyboard panel and 2040 below its
// top; the heat map draws them from its own corner, with a small margin.
constexpr int kLeftTwips = 60;
constexpr int kTopTwips = 2040;
// The right and bottom edges are used only for the size hint.
constexpr int kRightTwips = 7215;
constexpr int kBottomTwips = 4335;
constexpr double kTwipsPerPx = kTwipsPerPixel;
constexpr double kMargin = 2;

// Moves a rectangle given in panel twips so that the point (kLeftTwips, kTopTwips) lands at
// (kMargin, kMargin) in the widget; a cap at left 60 and top 2040 starts at (2, 2).
QRectF toWidget(int left, int top, int width, int height)
{
    return {kMargin + (left - kLeftTwips) / kTwipsPerPx, kMargin + (top - kTopTwips) / kTwipsPerPx,
            width / kTwipsPerPx, height / kTwipsPerPx};
}

// Returns the first label matching both part and key index, or nullptr; it is a linear scan,
// repeated for each key on every paint and hit test.
const KeyLabel* findLabel(KeyPart part, int key)
{
    for (const KeyLabel& label : keyLabels()) {
        if (label.part == part && label.index == key) {
            return &label;
        }
    }
    return nullptr;
}

// What the key shows: its cap's caption, else its lower symbol, else a
// short name.
QString legend(int key)
{
    const KeyLabel* cap = findLabel(KeyPart::Cap, key);
    QString text = cap != nullptr ? QString::fromUtf8(cap->caption).trimmed() : QString();
    if (text.isEmpty()) {
        if (const KeyLabel* lower = findLabel(KeyPart::LowerSymbol, key)) {
            text = QString::fromUtf8(lower->caption).trimmed();
        }
    }
    if (text.isEmpty()) {
        const QString name = QString::fromStdString(keyCodeName(key));
        // A name longer than two characters gives no legend, so such a key is drawn bare.
        text = name.size() <= 2 ? name : QString();
    }
    return text;
}

QString percent(double fraction)
{
    // One decimal place: 0.1234 becomes 12.3%.
    return QString::number(fraction * 100, 'f', 1) + QLatin1Char('%');
}

} // namespace

HeatMap::HeatMap(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("热力图"));
    // Tooltips reach event() as QEvent::ToolTip, which needs no mouse-move events.
    setMouseTracking(false);
    // With no figures yet, this sets the description to the no-data line.
    describe();
}

QString HeatMap::textForm() const
{
    // While the figures are being computed, the text form is only the waiting message.
    if (m_calculating) {
        return QStringLiteral("计算中…");
    }
    QStringList lines;
    // Keys follow the key table's order, and only keys whose state() is non-null (shown at least
    // once) are listed.
    for (const int key : keyIndices()) {
        if (state(key) != nullptr) {
            lines << toolTipText(key).replace(QLatin1Char('\n'), QStringLiteral("，"));
        }
    }
    if (lines.isEmpty()) {
        return QStringLiteral("所选记录中还没有按键数据。");
    }
    // This closing line is added only when at least one key had data.
    lines << QStringLiteral("其余的键所选记录中未出现。");
    return lines.join(QLatin1Char('\n'));
}

std::optional<std::pair<double, double>> HeatMap::reactionSpan() const
{
    std::optional<std::pair<double, double>> span;
    // Reads m_keys directly rather than through state(), so it takes every folded key that has a
    // mean.
    for (const auto& [key, keyState] : m_keys) {
        if (const auto mean = meanReactionMs(keyState.figures)) {
            span = span ? std::pair{std::min(span->first, *mean), std::max(span->second, *mean)}
                        : std::pair{*mean, *mean};
        }
    }
    return span;
}

void HeatMap::describe()
{
    setAccessibleDescription(textForm());
}

void HeatMap::setCalculating(bool calculating)
{
    if (calculating) {
        // Only the start of a calculation clears the keys; setCalculating(false) keeps whatever
        // figures are already set.
        m_keys.clear();
    }
    m_calculating = calculating;
    describe();
    update();
}

void HeatMap::setFigures(const std::vector<KeyFigures>& figures,
                         const std::map<int, std::vector<PressedInstead>>& pressedInstead)
{
    m_calculating = false;
    m_keys.clear();
    for (const KeyFigures& target : figures) {
        // Targets with no key on the keyboard (a negative index) are dropped.
        const int key = keyOfTarget(target.target);
        if (key < 0) {
            continue;
        }
        KeyFigures& sum = m_keys[key].figures;
        // The folded row's target holds the key index, not a target code.
        sum.target = key;
        sum += target; // a capital and its letter share a key
    }
    for (const auto& [target, pressed] : pressedInstead) {
        const int key = keyOfTarget(target);
        if (key < 0) {
            continue;
        }
        for (const PressedInstead& instead : pressed) {
            // Counts are keyed by the pressed code; the counts of several targets typed on one key
            // are added together.
            m_keys[key].pressedInstead[instead.pressed] += instead.times;
        }
    }
    // Reset to inverse extremes so the first mean sets both. They are only read by keyColor for a
    // key that has a mean, and then at least one mean has set them.
    m_fastestMs = std::numeric_limits<double>::max();
    m_slowestMs = 0;
    for (const auto& [key, keyState] : m_keys) {
        if (const auto mean = meanReactionMs(keyState.figures)) {
            m_fastestMs = std::min(m_fastestMs, *mean);
            m_slowestMs = std::max(m_slowestMs, *mean);
        }
    }
    describe();
    update();
}

void HeatMap::setMeasure(Measure measure)
{
    m_measure = measure;
    update();
}

const HeatMap::KeyState* HeatMap::state(int key) const
{
    const auto found = m_keys.find(key);
    // A key present with shown at 0 is treated as absent, so it is painted neutral and has no
    // tooltip figures.
    if (found == m_keys.end() || found->second.figures.shown <= 0) {
        return nullptr;
    }
    return &found->second;
}

QColor HeatMap::keyColor(int key) const
{
    const KeyState* keyState = state(key);
    if (keyState == nullptr) {
        return QColor::fromRgb(kHeatNeutralColor);
    }
    if (m_measure == Measure::MissRate) {
        // The miss rate is divided by kFullRedMissRate, so a rate of kFullRedMissRate maps to 1.
        return QColor::fromRgb(heatColor(missRate(keyState->figures) / kFullRedMissRate));
    }
    const auto mean = meanReactionMs(keyState->figures);
    if (!mean) {
        return QColor::fromRgb(kHeatNeutralColor);
    }
    const double spread = m_slowestMs - m_fastestMs;
    // Example: fastest 300 ms, slowest 700 ms, mean 500 ms gives 0.5. When every hit key has the
    // same mean, the spread is 0 and each key gets 0.
    return QColor::fromRgb(heatColor(spread > 0 ? (*mean - m_fastestMs) / spread : 0));
}

QString HeatMap::toolTipText(int key) const
{
    const QString name = QString::fromStdString(keyCodeName(key));
    const KeyState* keyState = state(key);
    if (keyState == nullptr) {
        return QStringLiteral("%1：所选记录中未出现").arg(name);
    }
    const KeyFigures& f = keyState->figures;
    QStringList lines;
    lines << QStringLiteral("%1：出现 %2 次").arg(name).arg(f.shown);
    lines << QStringLiteral("击中 %1 次，失误 %2 次，失误率 %3")
                 .arg(f.hits)
                 .arg(f.misses)
                 .arg(percent(missRate(f)));
    if (const auto mean = meanReactionMs(f)) {
        lines << QStringLiteral("平均反应时间 %1 毫秒").arg(qRound(*mean));
    } else {
        lines << QStringLiteral("平均反应时间：无");
    }
    // Copied out of the map in pressed-code order; the stable sort by count, highest first, keeps
    // the lower code first among ties, and only the top three are listed.
    std::vector<std::pair<int, qint64>> instead(keyState->pressedInstead.begin(),
                                                keyState->pressedInstead.end());
    std::stable_sort(instead.begin(), instead.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (!instead.empty()) {
        QStringList keys;
        for (std::size_t i = 0; i < instead.size() && i < 3; ++i) {
            keys << QStringLiteral("%1（%2 次）")
                        .arg(QString::fromStdString(keyCodeName(instead[i].first)))
                        .arg(instead[i].second);
        }
        lines << QStringLiteral("常误按：") + keys.join(QStringLiteral("、"));
    }
    return lines.join(QLatin1Char('\n'));
}

QPainterPath HeatMap::keyShape(int key) const
{
    QPainterPath path;
    const KeyLabel* cap = findLabel(KeyPart::Cap, key);
    if (cap == nullptr) {
        return path;
    }
    path.addRect(toWidget(cap->left, cap->top, cap->width, cap->height));
    if (key == 13) {
        // Enter's upper part is drawn by an empty upper symbol and lines;
        // the heat map draws the whole L as one key.
        if (const KeyLabel* upper = findLabel(KeyPart::UpperSymbol, key)) {
            QPainterPath top;
            top.addRect(toWidget(upper->left, upper->top, upper->width, upper->height));
            path = path.united(top);
        }
    }
    // simplified() merges Enter's two overlapping rectangles into one outline, so the L is drawn
    // without an inner edge.
    return path.simplified();
}

int HeatMap::keyAt(QPointF point) const
{
    // Returns the first key in table order whose outline contains the point; every outline is
    // rebuilt for each query.
    for (const int key : keyIndices()) {
        if (keyShape(key).contains(point)) {
            return key;
        }
    }
    return -1;
}

QSize HeatMap::sizeHint() const
{
    // The twips extent of the keys plus a margin on both sides, rounded up to whole pixels.
    return {static_cast<int>(std::ceil((kRightTwips - kLeftTwips) / kTwipsPerPx + 2 * kMargin)),
            static_cast<int>(std::ceil((kBottomTwips - kTopTwips) / kTwipsPerPx + 2 * kMargin))};
}

void HeatMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = this->font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (const int key : keyIndices()) {
        const QPainterPath shape = keyShape(key);
        painter.fillPath(shape, keyColor(key));
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawPath(shape);
        painter.setPen(Qt::black);
        const QString text = legend(key);
        if (!text.isEmpty()) {
            // The legend is centred on the cap rectangle only, not on Enter's upper part.
            const KeyLabel* cap = findLabel(KeyPart::Cap, key);
            painter.drawText(toWidget(cap->left, cap->top, cap->width, cap->height),
                             Qt::AlignCenter, text);
        }
    }
    // The overlay is painted last, on top of the grey keys.
    if (m_calculating) {
        font.setPixelSize(16);
        painter.setFont(font);
        const QString text = QStringLiteral("计算中…");
        QRectF box = painter.boundingRect(rect(), Qt::AlignCenter, text);
        // Pads the text box by 12 px on the left and right and by 6 px on the top and bottom.
        box.adjust(-12, -6, 12, 6);
        painter.fillRect(box, QColor(255, 255, 255, 230));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

bool HeatMap::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // pos() is in widget coordinates, the same space keyShape builds its outlines in.
        const int key = keyAt(help->pos());
        if (key >= 0) {
            QToolTip::showText(help->globalPos(), toolTipText(key), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Returns true for every tooltip event, including those off any key, so QWidget's own
        // tooltip handling never runs.
        return true;
    }
    return QWidget::event(event);
}

} // namespace kelvane

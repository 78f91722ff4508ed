/*
 * Paints the heat-map widget: the caps of the on-screen keyboard layout, moved and scaled from
 * layout units (twips) to pixels relative to the box around all caps, each filled with the colour
 * its summed figures give. setFigures folds per-target figures and wrong presses into one state
 * per key and records the fastest and slowest mean reaction, which keyColor uses to scale reaction
 * times. setCalculating clears that state and shows a waiting overlay. keyShape is the one source
 * of geometry for painting, for hit-testing in keyAt and so for tooltips, and textForm reuses
 * toolTipText so the screen-reader description matches what hovering shows.
 */
#include "historywindow/heatmap.h"

#include "engine/targets.h"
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

// The heat map draws the caps from the corner of the box that holds them
// all, with a small margin.
struct Bounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Scans every label once and keeps only caps: the box runs from the smallest left and top to the
// largest left + width and top + height, so symbol labels never widen it.
Bounds capBounds()
{
    // Left and top start at the largest int and right and bottom at zero, so the first cap found
    // sets all four.
    Bounds bounds{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0};
    for (const KeyLabel& label : keyLabels()) {
        if (label.part == KeyPart::Cap) {
            bounds.left = std::min(bounds.left, label.left);
            bounds.top = std::min(bounds.top, label.top);
            bounds.right = std::max(bounds.right, label.left + label.width);
            bounds.bottom = std::max(bounds.bottom, label.top + label.height);
        }
    }
    return bounds;
}

// Computed once at static initialisation; every conversion to widget pixels and the size hint
// measure from its left and top.
const Bounds kCaps = capBounds();
constexpr double kTwipsPerPx = kTwipsPerPixel;
constexpr double kMargin = 2;

// Moves layout coordinates so the box's corner sits at (kMargin, kMargin), then scales them: a cap
// 300 units right of the leftmost cap lands at x = 2 + 300 / kTwipsPerPx.
QRectF toWidget(int left, int top, int width, int height)
{
    return {kMargin + (left - kCaps.left) / kTwipsPerPx, kMargin + (top - kCaps.top) / kTwipsPerPx,
            width / kTwipsPerPx, height / kTwipsPerPx};
}

// A linear scan returning the first label of the given part on the key, or nullptr when the layout
// has none; it runs for every key on each paint and each hit test.
const KeyLabel* findLabel(KeyPart part, KeyCap key)
{
    for (const KeyLabel& label : keyLabels()) {
        if (label.part == part && label.index == number(key)) {
            return &label;
        }
    }
    return nullptr;
}

// What the key shows: its cap's caption, else its lower symbol, else a
// short name.
QString legend(KeyCap key)
{
    const KeyLabel* cap = findLabel(KeyPart::Cap, key);
    QString text = cap != nullptr ? QString::fromUtf8(cap->caption).trimmed() : QString();
    if (text.isEmpty()) {
        if (const KeyLabel* lower = findLabel(KeyPart::LowerSymbol, key)) {
            text = QString::fromUtf8(lower->caption).trimmed();
        }
    }
    // Names longer than two characters give an empty legend, so the cap is drawn without text.
    if (text.isEmpty()) {
        const QString name = QString::fromStdString(capName(key));
        text = name.size() <= 2 ? name : QString();
    }
    return text;
}

// Turns a fraction into a percentage with one decimal: 0.1234 gives "12.3%".
QString percent(double fraction)
{
    return QString::number(fraction * 100, 'f', 1) + QLatin1Char('%');
}

} // namespace

HeatMap::HeatMap(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("热力图"));
    // Tooltips arrive as QEvent::ToolTip through event(), so no mouse-move tracking is needed.
    setMouseTracking(false);
    // Sets the description before any figures exist, so it reads as the no-data sentence because
    // m_keys is empty.
    describe();
}

QString HeatMap::textForm() const
{
    if (m_calculating) {
        return QStringLiteral("计算中…");
    }
    QStringList lines;
    // Walks the keys in keyIndices order and lists only those state() accepts, that is, shown at
    // least once; each tooltip's line breaks become full-width commas so each key stays on one
    // line.
    for (const KeyCap key : keyIndices()) {
        if (state(key) != nullptr) {
            lines << toolTipText(key).replace(QLatin1Char('\n'), QStringLiteral("，"));
        }
    }
    if (lines.isEmpty()) {
        return QStringLiteral("所选记录中还没有按键数据。");
    }
    // This closing line covers every key left out above.
    lines << QStringLiteral("其余的键所选记录中未出现。");
    return lines.join(QLatin1Char('\n'));
}

std::optional<std::pair<double, double>> HeatMap::reactionSpan() const
{
    // The same range setFigures stores in m_fastestMs and m_slowestMs, but empty rather than
    // holding sentinel values when no key yields a mean.
    std::optional<std::pair<double, double>> span;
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
        // Dropping the old figures keeps them from colouring the keys under the overlay; they come
        // back only with the next setFigures, which also ends the waiting state.
        m_keys.clear();
    }
    m_calculating = calculating;
    describe();
    update();
}

void HeatMap::setFigures(const std::vector<KeyFigures>& figures,
                         const std::map<TargetCode, std::vector<PressedInstead>>& pressedInstead)
{
    // Receiving figures ends any waiting state, so no separate setCalculating(false) is needed.
    m_calculating = false;
    m_keys.clear();
    for (const KeyFigures& target : figures) {
        const KeyCap key = keyCapOfTarget(target.target);
        // Targets that have no key on the on-screen keyboard are left out of the map and out of
        // textForm.
        if (key == kNoCap) {
            continue;
        }
        m_keys[key].figures += target; // a capital and its letter share a key
    }
    for (const auto& [target, pressed] : pressedInstead) {
        const KeyCap key = keyCapOfTarget(target);
        if (key == kNoCap) {
            continue;
        }
        for (const PressedInstead& instead : pressed) {
            // Wrong presses are counted per key actually pressed, so counts from different targets
            // typed on one key add up: 2 from a letter and 3 from its capital give 5.
            m_keys[key].pressedInstead[instead.pressed] += instead.times;
        }
    }
    // Sentinel values: when no key has a mean they stay inverted, but keyColor returns the neutral
    // colour for any key without a mean, so it never uses them.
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

const HeatMap::KeyState* HeatMap::state(KeyCap key) const
{
    const auto found = m_keys.find(key);
    // A key that never appeared counts as absent even if it holds wrong-press counts, so it stays
    // neutral and gets the not-shown tooltip.
    if (found == m_keys.end() || found->second.figures.shown <= 0) {
        return nullptr;
    }
    return &found->second;
}

QColor HeatMap::keyColor(KeyCap key) const
{
    const KeyState* keyState = state(key);
    if (keyState == nullptr) {
        return QColor::fromRgb(kHeatNeutralColor);
    }
    if (m_measure == Measure::MissRate) {
        // Divided by kFullRedMissRate, so a miss rate equal to that constant maps to 1.
        return QColor::fromRgb(heatColor(missRate(keyState->figures) / kFullRedMissRate));
    }
    const auto mean = meanReactionMs(keyState->figures);
    if (!mean) {
        return QColor::fromRgb(kHeatNeutralColor);
    }
    // Places this key's mean between the fastest and the slowest: fastest 300 ms, slowest 700 ms
    // and mean 400 ms give (400 − 300) / 400 = 0.25. When all means are equal the spread is zero
    // and every key gets 0.
    const double spread = m_slowestMs - m_fastestMs;
    return QColor::fromRgb(heatColor(spread > 0 ? (*mean - m_fastestMs) / spread : 0));
}

QString HeatMap::toolTipText(KeyCap key) const
{
    const QString name = QString::fromStdString(capName(key));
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
    // The map is ordered by key code. Copying it and stable-sorting by count, highest first, keeps
    // ties in key-code order, and only the first three are listed: counts A 2, B 5, C 2 give B, A,
    // C.
    std::vector<std::pair<KeyCode, qint64>> instead(keyState->pressedInstead.begin(),
                                                    keyState->pressedInstead.end());
    std::stable_sort(instead.begin(), instead.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (!instead.empty()) {
        QStringList keys;
        for (std::size_t i = 0; i < instead.size() && i < 3; ++i) {
            keys << QStringLiteral("%1（%2 次）")
                        .arg(QString::fromStdString(keyName(instead[i].first)))
                        .arg(instead[i].second);
        }
        lines << QStringLiteral("常误按：") + keys.join(QStringLiteral("、"));
    }
    return lines.join(QLatin1Char('\n'));
}

QPainterPath HeatMap::keyShape(KeyCap key) const
{
    QPainterPath path;
    const KeyLabel* cap = findLabel(KeyPart::Cap, key);
    if (cap == nullptr) {
        return path;
    }
    // The cap's rectangle in widget pixels; a key with no cap label yields an empty path, which
    // fills nothing and contains no point.
    path.addRect(toWidget(cap->left, cap->top, cap->width, cap->height));
    if (key == KeyCap{13}) {
        // Enter's upper part is drawn by an empty upper symbol and lines;
        // the heat map draws the whole L as one key.
        if (const KeyLabel* upper = findLabel(KeyPart::UpperSymbol, key)) {
            QPainterPath top;
            top.addRect(toWidget(upper->left, upper->top, upper->width, upper->height));
            // The union followed by simplified() merges the overlapping rectangles into one
            // outline, so the L is stroked as a single shape.
            path = path.united(top);
        }
    }
    return path.simplified();
}

KeyCap HeatMap::keyAt(QPointF point) const
{
    for (const KeyCap key : keyIndices()) {
        // Rebuilds each key's shape on every call and returns the first key, in keyIndices order,
        // whose shape contains the point.
        if (keyShape(key).contains(point)) {
            return key;
        }
    }
    return kNoCap;
}

QSize HeatMap::sizeHint() const
{
    // The cap box in pixels plus the margin on both sides, rounded up so the right and bottom
    // edges are not clipped.
    return {static_cast<int>(std::ceil((kCaps.right - kCaps.left) / kTwipsPerPx + 2 * kMargin)),
            static_cast<int>(std::ceil((kCaps.bottom - kCaps.top) / kTwipsPerPx + 2 * kMargin))};
}

void HeatMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = this->font();
    font.setPixelSize(11);
    painter.setFont(font);
    // Each key is filled, outlined in grey and then labelled in black; the legend is centred in
    // the cap rectangle, not in the whole L.
    for (const KeyCap key : keyIndices()) {
        const QPainterPath shape = keyShape(key);
        painter.fillPath(shape, keyColor(key));
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawPath(shape);
        painter.setPen(Qt::black);
        const QString text = legend(key);
        if (!text.isEmpty()) {
            const KeyLabel* cap = findLabel(KeyPart::Cap, key);
            painter.drawText(toWidget(cap->left, cap->top, cap->width, cap->height),
                             Qt::AlignCenter, text);
        }
    }
    if (m_calculating) {
        font.setPixelSize(16);
        painter.setFont(font);
        const QString text = QStringLiteral("计算中…");
        // The overlay box is the text's bounding box padded by 12 px on the sides and 6 px top and
        // bottom, filled with near-opaque white so the grey keys show faintly behind it.
        QRectF box = painter.boundingRect(rect(), Qt::AlignCenter, text);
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
        // Hit-testing uses the same shapes as painting.
        const KeyCap key = keyAt(help->pos());
        if (key != kNoCap) {
            QToolTip::showText(help->globalPos(), toolTipText(key), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Returning true in both cases keeps QWidget's default tooltip handling from running.
        return true;
    }
    return QWidget::event(event);
}

} // namespace kelvane

#pragma once
// The 61 keys of the on-screen keyboard, each coloured by how it went over
// the chosen runs: green to red by miss rate, or by mean reaction time from
// the fastest key to the slowest. Keys never shown stay grey. Each key's
// tooltip gives its figures.

#include "history/figures.h"
#include "historywindow/historyreader.h"

#include <QColor>
#include <QRectF>
#include <QWidget>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QPainterPath;

namespace kelvane {

class HeatMap final : public QWidget {
public:
    enum class Measure { MissRate, ReactionTime };

    explicit HeatMap(QWidget* parent = nullptr);

    // Figures per target code, summed here per key.
    void setFigures(const std::vector<KeyFigures>& figures,
                    const std::map<TargetCode, std::vector<PressedInstead>>& pressedInstead);
    void setMeasure(Measure measure);
    // While the figures are being summed: the keys grey under 计算中…, so
    // that the wait does not look like a history without data.
    void setCalculating(bool calculating);
    bool calculating() const { return m_calculating; }
    Measure measure() const { return m_measure; }

    // By the key's cap on the on-screen keyboard.
    QColor keyColor(KeyCap key) const;
    // Named by the cap ("右Ctrl"), the keys pressed instead by the press
    // ("Esc").
    QString toolTipText(KeyCap key) const;
    // The map as text, for screen readers (its accessible description): the
    // figures of each key shown, as their tooltips give them, a line a key.
    QString textForm() const;
    // The fastest and the slowest key's mean reaction time; none before any
    // key was hit.
    std::optional<std::pair<double, double>> reactionSpan() const;
    // The key's outline in the widget's coordinates (Enter is L-shaped).
    QPainterPath keyShape(KeyCap key) const;
    // The key under a point of the widget, or kNoCap.
    KeyCap keyAt(QPointF point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct KeyState {
        KeyFigures figures; // summed over the targets typed on the key
        std::map<KeyCode, qint64> pressedInstead;
    };
    const KeyState* state(KeyCap key) const;
    void describe();

    std::map<KeyCap, KeyState> m_keys;
    Measure m_measure = Measure::MissRate;
    bool m_calculating = false;
    double m_fastestMs = 0;
    double m_slowestMs = 0;
};

} // namespace kelvane

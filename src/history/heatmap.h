#pragma once
// The 61 keys of the on-screen keyboard, each coloured by how it went over
// the chosen runs: green to red by miss rate, or by mean reaction time from
// the fastest key to the slowest. Keys never shown stay grey. Each key's
// tooltip gives its figures.

#include "history/figures.h"
#include "history/historyreader.h"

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
                    const std::map<int, std::vector<PressedInstead>>& pressedInstead);
    void setMeasure(Measure measure);
    // While the figures are being summed: the keys grey under 计算中…, so
    // that the wait does not look like a history without data.
    void setCalculating(bool calculating);
    bool calculating() const { return m_calculating; }
    Measure measure() const { return m_measure; }

    // By key index as the key table numbers the keys.
    QColor keyColor(int key) const;
    QString toolTipText(int key) const;
    // The map as text, for screen readers (its accessible description): the
    // figures of each key shown, as their tooltips give them, a line a key.
    QString textForm() const;
    // The fastest and the slowest key's mean reaction time; none before any
    // key was hit.
    std::optional<std::pair<double, double>> reactionSpan() const;
    // The key's outline in the widget's coordinates (Enter is L-shaped).
    QPainterPath keyShape(int key) const;
    // The key under a point of the widget, or -1.
    int keyAt(QPointF point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct KeyState {
        KeyFigures figures; // summed over the targets typed on the key
        std::map<int, qint64> pressedInstead;
    };
    const KeyState* state(int key) const;
    void describe();

    std::map<int, KeyState> m_keys;
    Measure m_measure = Measure::MissRate;
    bool m_calculating = false;
    double m_fastestMs = 0;
    double m_slowestMs = 0;
};

} // namespace kelvane

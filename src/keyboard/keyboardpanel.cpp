#include "keyboard/keyboardpanel.h"

#include "engine/judging.h"
#include "engine/stylesets.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace kelvane {
namespace {

const char* arrayName(KeyPart part)
{
    switch (part) {
    case KeyPart::Cap:
        return "Label4";
    case KeyPart::LowerSymbol:
        return "Label5";
    case KeyPart::UpperSymbol:
        return "Label6";
    }
    return "";
}

// Twips to pixels to the nearest pixel, so that a symbol placed 10 twips
// inside its key cap keeps clear of the cap's border.
int nearestPixel(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// A key label draws its caption as the Song face lays it out: the baseline
// 220/256 of an em below the top, and a leading blank half an em wide. The
// faces that stand in for it here have a taller ascent and a narrower blank,
// which would push the legends out of the small labels and under the symbols
// of the digit keys. Their glyphs are larger too (a bold W, the brackets, the
// arrow of Backspace): where the label would cut a legend's ink, the legend
// is moved up or down just enough, drawn smaller where it is taller than the
// label and narrowed where it is wider than the room after its blanks.
class KeyCapLabel final : public Label {
public:
    explicit KeyCapLabel(QWidget* panel) : Label(panel) {}

    QFont captionFont() const override { return fit().font; }
    qreal captionNarrowing() const override { return fit().narrowing; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        const Fit& place = fit();
        if (place.legend.isEmpty()) {
            return;
        }
        painter.setClipRect(contentsRect());
        painter.setFont(place.font);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.translate(place.left, place.baseline);
        painter.scale(place.narrowing, 1.0);
        painter.drawText(QPoint(0, 0), place.legend);
    }

private:
    struct Fit {
        QString caption;
        QFont designed{};
        QSize size;
        QString legend; // the caption after its leading blanks
        QFont font{};
        int left = 0;
        int baseline = 0;
        qreal narrowing = 1.0;
    };

    const Fit& fit() const
    {
        if (m_fit.caption == text() && m_fit.designed == font() && m_fit.size == size()) {
            return m_fit;
        }
        Fit& f = m_fit;
        f = Fit{
            .caption = text(), .designed = font(), .size = size(), .legend = {}, .font = font()};
        const QString caption = text();
        qsizetype blanks = 0;
        while (blanks < caption.size() && caption.at(blanks) == QLatin1Char(' ')) {
            ++blanks;
        }
        f.legend = caption.mid(blanks);
        if (f.legend.isEmpty()) {
            return f;
        }
        const QRect inside = contentsRect();
        const int em = QFontInfo(font()).pixelSize();
        const int start = inside.left() + static_cast<int>(blanks) * qRound(em * 0.5);
        const int line = inside.top() + qRound(em * 220.0 / 256.0);

        // Rows: the largest size whose ink fits with a row to spare above
        // and below, where the Song face puts its baseline unless the
        // border would cut the ink. The metrics are those of the hinted
        // glyphs at scale 1: twice as large, or narrowed, a glyph is drawn
        // from its outline and may reach up to a pixel further.
        QRect ink;
        for (int pixels = em; pixels > 1; --pixels) {
            f.font.setPixelSize(pixels);
            const QRectF exact = QFontMetricsF(f.font).tightBoundingRect(f.legend);
            ink = QRect(QPoint(qFloor(exact.left()), qFloor(exact.top())),
                        QPoint(qCeil(exact.right()) - 1, qCeil(exact.bottom()) - 1));
            if (ink.height() + 2 <= inside.height()) {
                break;
            }
        }
        const int spareRows = std::clamp((inside.height() - ink.height()) / 2, 0, 1);
        const int highest = inside.top() - ink.top() + spareRows;
        const int lowest = inside.bottom() + 1 - (ink.top() + ink.height()) - spareRows;
        f.baseline = std::clamp(line, highest, std::max(highest, lowest));

        // Columns: after the blanks, narrowed to a column less than the
        // room left where the ink is wider than that room; moved left only
        // where its ink would cross the right side.
        const int room = inside.right() + 1 - start;
        if (ink.width() > room && room > 1) {
            f.narrowing = static_cast<qreal>(room - 1) / ink.width();
            f.left = start - qFloor(ink.left() * f.narrowing);
        } else {
            const int spare = std::clamp((room - ink.width()) / 2, 0, 1);
            const int leftmost = inside.left() - ink.left() + spare;
            const int rightmost = inside.right() + 1 - ink.left() - ink.width() - spare;
            f.left = std::clamp(start, leftmost, std::max(leftmost, rightmost));
        }
        return f;
    }

    Fit mutable m_fit;
};

// Paints the Line1 segments over the key labels. It takes no pointer
// events, so the keys beneath it get their clicks and moves.
class KeyLines final : public QWidget {
public:
    explicit KeyLines(QWidget* panel) : QWidget(panel)
    {
        setObjectName(QStringLiteral("Line1"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
        setGeometry(panel->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor color = toQColor(kSystemWindowText, palette());
        for (const KeyLine& line : keyLines()) {
            painter.setPen(QPen(color, line.widthPixels, Qt::SolidLine, Qt::SquareCap));
            painter.drawLine(nearestPixel(line.x1), nearestPixel(line.y1), nearestPixel(line.x2),
                             nearestPixel(line.y2));
        }
    }
};

} // namespace

KeyboardPanel::KeyboardPanel(KeyboardControls controls, PracticeEngine& engine,
                             std::function<void()> save, std::function<void()> popupFileMenu)
    : m_c(controls), m_engine(engine), m_save(std::move(save)),
      m_popupFileMenu(std::move(popupFileMenu))
{
    if (m_c.Frame2 != nullptr) {
        buildKeys();
    }
}

void KeyboardPanel::buildKeys()
{
    QWidget* panel = m_c.Frame2;
    m_keyLabels.reserve(keyLabels().size());
    for (const KeyLabel& key : keyLabels()) {
        auto* label = new KeyCapLabel(panel);
        const char* name = arrayName(key.part);
        label->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(key.index));
        label->setProperty("vbName", QString::fromLatin1(name));
        label->setProperty("vbIndex", key.index);
        label->setMouseTracking(true);
        label->setFocusPolicy(Qt::NoFocus);
        applyDescription(
            label, ControlDescription{name, key.index, ControlKind::Label, "Frame2", key.left,
                                      key.top, key.width, key.height, key.caption,
                                      FontDescription{key.points, key.bold}, kSystemWindowText,
                                      kKeyNormalColor, Align::Left, true, key.border});
        label->setGeometry(QRect(QPoint(nearestPixel(key.left), nearestPixel(key.top)),
                                 QPoint(nearestPixel(key.left + key.width) - 1,
                                        nearestPixel(key.top + key.height) - 1)));
        LabelsByKey& byKey = key.part == KeyPart::Cap           ? m_label4
                             : key.part == KeyPart::LowerSymbol ? m_label5
                                                                : m_label6;
        byKey[key.index] = label;
        m_keyLabels.push_back({label, key.index});
    }
    m_lines = new KeyLines(panel);
    m_lines->show();
    // What lies over the keys: the hint line, the countdown and the
    // mnemonic tip.
    for (QWidget* above :
         {static_cast<QWidget*>(m_c.Label7), static_cast<QWidget*>(m_c.daojishi[1]),
          static_cast<QWidget*>(m_c.daojishi[2]), static_cast<QWidget*>(m_c.Label8)}) {
        if (above != nullptr) {
            above->raise();
        }
    }
}

Label* KeyboardPanel::find(const LabelsByKey& labels, int index)
{
    return index >= 0 && index <= kMaxKeyIndex ? labels[index] : nullptr;
}

Label* KeyboardPanel::Label4(int index) const
{
    return find(m_label4, index);
}
Label* KeyboardPanel::Label5(int index) const
{
    return find(m_label5, index);
}
Label* KeyboardPanel::Label6(int index) const
{
    return find(m_label6, index);
}

void KeyboardPanel::highlightTick()
{
    const bool running = m_engine.isRunning();
    m_highlightPhase.advance(running);
    const int lit = running && m_highlightPhase.isLit() && m_engine.isTargetKeyShown()
                        ? number(keyIndexForTarget(m_engine.state().targetCode))
                        : -1;
    // Every label is visited, but a label already in its colour is not
    // written: in a steady tick nothing is repainted.
    for (const KeyLabelRef& key : m_keyLabels) {
        key.label->setBackColor(key.index == lit ? kHighlightColor : kKeyNormalColor);
    }
}

void KeyboardPanel::fingerHintsTick()
{
    auto paint = [](ColorButton* button, VbColor color) {
        if (button != nullptr) {
            button->setBackColor(color);
        }
    };
    if (m_c.zhifa == nullptr || !m_c.zhifa->isChecked()) {
        for (ColorButton* button : m_c.Command2) {
            paint(button, kFingerNormalColor);
        }
        for (ColorButton* button : m_c.Command3) {
            paint(button, kFingerNormalColor);
        }
        return;
    }

    const TargetCode target = m_engine.state().targetCode;
    const int finger = fingerForTarget(target);
    const bool running = m_engine.isRunning();
    m_fingerPhase.advance(running);
    for (int i = 0; i < kFingerCount; ++i) {
        const bool lit =
            i == finger && running && m_fingerPhase.isLit() && m_engine.isTargetKeyShown();
        paint(m_c.Command2[i], lit ? kHighlightColor : kFingerNormalColor);
    }

    // Where the style judges Shift, the other hand's Shift lights steadily.
    VbColor leftShift = kFingerNormalColor;
    VbColor rightShift = kFingerNormalColor;
    if (judgesShift(m_engine.displayStyle()) && isShiftedCharacter(target) && running) {
        if (finger >= 0 && finger <= 3) {
            rightShift = kHighlightColor;
        } else if (finger >= 4 && finger <= 7) {
            leftShift = kHighlightColor;
        }
    }
    paint(m_c.Command3[0], leftShift);
    paint(m_c.Command3[1], rightShift);
}

void KeyboardPanel::fengge1_Click(int index)
{
    // Only a damaged settings file brings the separator or an index outside
    // the list; the current style then stays as it is.
    if (!isSelectableStyle(index)) {
        return;
    }
    if (m_c.Frame2 != nullptr) {
        m_c.Frame2->setVisible(isKeyboardStyle(index));
    }
    // A drill that shows an item shows it where the hint line would ask for
    // the blinking key; a code drill the code typed and its note too.
    const DrillLabels labels = m_engine.labelsOf(index);
    if (m_c.Label7 != nullptr) {
        m_c.Label7->setVisible(!labels.item);
    }
    if (m_c.zigen != nullptr) {
        m_c.zigen->setVisible(labels.item);
    }
    for (Label* label : {m_c.bianma, m_c.shuoming}) {
        if (label != nullptr) {
            label->setVisible(labels.code);
        }
    }
    // A drill typed through the input method has no single key as the
    // target, so no finger is shown one.
    const auto showFingers = [shown = labels.fingers](const auto& buttons) {
        for (ColorButton* button : buttons) {
            if (button != nullptr) {
                button->setVisible(shown);
            }
        }
    };
    showFingers(m_c.Command2);
    showFingers(m_c.Command3);
    // The tick first: the drill chosen reads the style from it.
    checkOnly(m_c.fengge1, index);
    m_engine.styleShown(index);
    m_engine.drillChoicesChanged();
    if (m_c.Label1 != nullptr) {
        QAction* item = m_c.fengge1[index];
        const std::string caption =
            item != nullptr ? item->text().toStdString()
                            : std::string(kDisplayStyles[static_cast<std::size_t>(index)].caption);
        m_c.Label1->setCaption(QString::fromStdString(styleTitle(caption)));
    }
    if (m_save) {
        m_save();
    }
}

void KeyboardPanel::zhifa_Click()
{
    if (m_c.zhifa != nullptr) {
        m_c.zhifa->setChecked(!m_c.zhifa->isChecked());
    }
    if (m_save) {
        m_save();
    }
}

void KeyboardPanel::Label4_MouseUp(int, int button)
{
    if (button == 2 && m_popupFileMenu) {
        m_popupFileMenu();
    }
}

} // namespace kelvane

#include "window/widgets.h"

#include "window/faces.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QtMath>
#include <algorithm>
#include <limits>

#include <qdrawutil.h>

namespace kelvane {
namespace {

// A caption as it is shown with its access key: each "&" marks the
// character after it, and "&&" shows one "&".
QString withoutAccessKey(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && ++i == caption.size()) {
            break;
        }
        shown += caption.at(i);
    }
    return shown;
}

} // namespace

QColor toQColor(VbColor color, const QPalette& palette)
{
    switch (color) {
    case kSystemWindowText:
        return palette.color(QPalette::WindowText);
    case kSystemWindow:
        return palette.color(QPalette::Base);
    case kSystemButtonFace:
        return palette.color(QPalette::Button);
    default:
        return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF));
    }
}

Label::Label(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText); // keeps leading blanks such as "  3"
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
}

void Label::setBackColor(VbColor color)
{
    if (color == m_backColor && autoFillBackground()) {
        return;
    }
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color, p));
    setPalette(p);
    setAutoFillBackground(true);
}

void Label::setColors(VbColor fore, std::optional<VbColor> back)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(fore, p));
    if (back) {
        m_backColor = *back;
        p.setColor(QPalette::Window, toQColor(*back, p));
    }
    setPalette(p);
    if (back) {
        setAutoFillBackground(true);
    }
}

void Label::setCaption(const QString& caption)
{
    if (text() != caption) {
        setText(caption);
    }
}

void Label::showAccessKey()
{
    m_accessKey = true;
    // A screen reader reads the caption as it is shown, without the "&".
    setAccessibleName(QString(text()).remove(QLatin1Char('&')));
    update();
}

void Label::placeCaptionByInk(const QString& captions)
{
    m_inkFit = InkFit{.captions = captions, .centred = true};
    update();
}

void Label::keepCaptionWhole(const QString& captions)
{
    m_inkFit = InkFit{.captions = captions, .centred = false};
    update();
}

const Label::InkFit& Label::inkFit() const
{
    InkFit& fit = *m_inkFit;
    const QRect contents = contentsRect();
    // Kept whole, a caption not among the captions (a title, a falling
    // target) is fitted with them.
    const bool ownCaption = fit.centred || fit.captions.contains(text());
    if (fit.height == contents.height() && fit.font == font() &&
        (ownCaption || fit.text == text())) {
        return fit;
    }
    fit.font = font();
    fit.height = contents.height();
    fit.text = ownCaption ? QString() : text();
    const QString captions = fit.captions + fit.text;
    // Every row inside the border, but with a border the one above the
    // bottom border stays clear, so that the border reads as a line. The
    // Song faces' ideographs reach a little above and below their em square
    // and the full-width comma sits low: at 10.5 points the tip's captions
    // take up to 18 rows of ink, the tip has 14 inside its border.
    const int room = contents.height() - (frameWidth() > 0 ? 1 : 0);
    fit.fitted = fit.font;
    QRect ink;
    for (int pixels = QFontInfo(fit.font).pixelSize(); pixels > 1; --pixels) {
        fit.fitted.setPixelSize(pixels);
        const QFontMetricsF metrics(fit.fitted);
        qreal bottom = 0;
        QRectF exact;
        if (m_accessKey) {
            exact = metrics.tightBoundingRect(withoutAccessKey(captions));
            bottom = metrics.underlinePos() + metrics.lineWidth();
        } else {
            exact = metrics.tightBoundingRect(captions);
        }
        const int top = qFloor(exact.top());
        ink = QRect(0, top, 1, qCeil(std::max(exact.bottom(), bottom)) - top);
        if (ink.height() <= room) {
            break;
        }
    }
    if (fit.centred) {
        // Centred in that room: the ink of every caption between the same rows.
        fit.baseline = contents.top() + (room - ink.height()) / 2 - ink.top();
        return fit;
    }
    // Where the label puts its line (at the top or in the middle), moved
    // just enough for the ink to stay inside.
    const QFontMetrics metrics(fit.fitted);
    const int line = alignment() & Qt::AlignVCenter
                         ? contents.top() + (contents.height() - metrics.height()) / 2
                     : alignment() & Qt::AlignBottom ? contents.bottom() + 1 - metrics.height()
                                                     : contents.top();
    // A row to spare on either side where there is room: the metrics are
    // those of the font at scale 1, and twice as large a glyph may reach
    // half a pixel further.
    const int spare = std::clamp((room - ink.height()) / 2, 0, 1);
    const int highest = contents.top() - ink.top() + spare;
    const int lowest = contents.top() + room - (ink.top() + ink.height()) - spare;
    fit.baseline = std::clamp(line + metrics.ascent(), highest, std::max(highest, lowest));
    return fit;
}

QFont Label::captionFont() const
{
    if (m_inkFit && wordWrap()) {
        return wrappedFont();
    }
    return m_inkFit ? inkFit().fitted : font();
}

const QFont& Label::wrappedFont() const
{
    const QRect contents = contentsRect();
    if (m_wrapFit.text == text() && m_wrapFit.font == font() && m_wrapFit.room == contents.size()) {
        return m_wrapFit.fitted;
    }
    m_wrapFit = WrapFit{.text = text(), .font = font(), .room = contents.size(), .fitted = font()};
    const int flags = static_cast<int>(alignment()) | Qt::TextWordWrap;
    const auto fits = [&](const QFont& font) {
        const QRect lines = QFontMetrics(font).boundingRect(
            QRect(0, 0, contents.width(), std::numeric_limits<int>::max() / 2), flags, text());
        return lines.height() <= contents.height();
    };
    if (fits(m_wrapFit.fitted)) {
        return m_wrapFit.fitted;
    }
    for (int pixels = QFontInfo(font()).pixelSize() - 1; pixels > 1; --pixels) {
        m_wrapFit.fitted.setPixelSize(pixels);
        if (fits(m_wrapFit.fitted)) {
            break;
        }
    }
    return m_wrapFit.fitted;
}

// Across the box as the label aligns the caption by its advance; moved
// inside where its ink would cross a side, narrowed where the ink is wider
// than the box.
Label::Across Label::across() const
{
    const QRect contents = contentsRect();
    const QFontMetrics metrics(inkFit().fitted);
    const QString plain = m_accessKey ? withoutAccessKey(text()) : text();
    const int advance = metrics.horizontalAdvance(plain);
    const QRect ink = metrics.tightBoundingRect(plain);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    Across place{.left = contents.left()};
    if (align & Qt::AlignRight) {
        place.left = contents.right() + 1 - advance;
    } else if (align & Qt::AlignHCenter) {
        place.left = contents.left() + (contents.width() - advance) / 2;
    }
    if (ink.width() > contents.width()) {
        place.narrowing = static_cast<qreal>(contents.width()) / ink.width();
        place.left = contents.left() - ink.left();
    } else if (place.left + ink.left() < contents.left()) {
        place.left = contents.left() - ink.left();
    } else if (place.left + ink.left() + ink.width() > contents.right() + 1) {
        place.left = contents.right() + 1 - ink.left() - ink.width();
    }
    return place;
}

qreal Label::captionNarrowing() const
{
    return m_inkFit && !m_inkFit->centred && !wordWrap() ? across().narrowing : 1.0;
}

void Label::paintWhole(QPainter& painter)
{
    const InkFit& fit = inkFit();
    const Across place = across();
    const QFontMetrics metrics(fit.fitted);
    // A plain caption shows an "&" as it is.
    const int flags = m_accessKey ? static_cast<int>(Qt::TextShowMnemonic) : 0;
    painter.setFont(fit.fitted);
    painter.setPen(palette().color(foregroundRole()));
    painter.translate(contentsRect().left(), fit.baseline - metrics.ascent());
    painter.scale(place.narrowing, 1.0);
    painter.translate(place.left - contentsRect().left(), 0);
    painter.drawText(QRect(0, 0, contentsRect().width(), metrics.height()),
                     static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip) | flags,
                     text());
}

void Label::paintEvent(QPaintEvent* event)
{
    if (m_inkFit && wordWrap() && wrappedFont() != font()) {
        QPainter painter(this);
        drawFrame(&painter);
        painter.setFont(wrappedFont());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextWordWrap, text());
        return;
    }
    if (m_inkFit && !wordWrap()) {
        QPainter painter(this);
        drawFrame(&painter);
        if (m_inkFit->centred) {
            const InkFit& fit = inkFit();
            painter.setFont(fit.fitted);
            painter.setPen(palette().color(foregroundRole()));
            painter.drawText(QPoint(contentsRect().left(), fit.baseline), text());
        } else {
            paintWhole(painter);
        }
        return;
    }
    if (!m_accessKey) {
        QLabel::paintEvent(event);
        return;
    }
    // As the label draws a plain caption, with the access key shown.
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(align) | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text(), foregroundRole());
}

void Label::moveTwips(int left, int top)
{
    move(twipsToPixels(left), twipsToPixels(top));
}

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void ColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The edge in the desktop's 3D colours, the face in the button's own.
    const QPalette edge = QApplication::palette(this);
    const QBrush face(toQColor(m_backColor, palette()));
    qDrawWinButton(&painter, rect(), edge, isDown(), &face);
    if (!text().isEmpty()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter, text());
    }
}

void ColorButton::setBackColor(VbColor color)
{
    if (color == m_backColor && autoFillBackground()) {
        return;
    }
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Button, toQColor(color, p));
    p.setColor(QPalette::Window, toQColor(color, p));
    setPalette(p);
}

Shape::Shape(QWidget* parent) : QWidget(parent) {}

void Shape::setFillColor(VbColor color)
{
    if (color != m_fillColor) {
        m_fillColor = color;
        update();
    }
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_fillColor, palette()));
}

void applyDescription(QWidget* widget, const ControlDescription& row)
{
    widget->setGeometry(twipsToPixels(row.left), twipsToPixels(row.top), twipsToPixels(row.width),
                        twipsToPixels(row.height));
    if (row.font.points > 0) {
        if (row.font.song) {
            widget->setFont(songFont(row.font.points, row.font.bold));
        } else {
            QFont font = widget->font();
            font.setPointSizeF(row.font.points);
            font.setBold(row.font.bold);
            widget->setFont(font);
        }
    }
    widget->setVisible(row.visible);

    if (auto* label = dynamic_cast<Label*>(widget)) {
        label->setText(QString::fromUtf8(row.caption.data(), static_cast<int>(row.caption.size())));
        label->setColors(row.foreColor,
                         row.opaque ? std::optional<VbColor>(row.backColor) : std::nullopt);
        Qt::Alignment alignment = Qt::AlignTop;
        switch (row.align) {
        case Align::Left:
            alignment |= Qt::AlignLeft;
            break;
        case Align::Right:
            alignment |= Qt::AlignRight;
            break;
        case Align::Center:
            alignment |= Qt::AlignHCenter;
            break;
        }
        label->setAlignment(alignment);
        if (row.border) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(1);
        }
    } else if (auto* button = dynamic_cast<ColorButton*>(widget)) {
        button->setText(
            QString::fromUtf8(row.caption.data(), static_cast<int>(row.caption.size())));
        button->setBackColor(row.backColor);
    } else if (auto* shape = dynamic_cast<Shape*>(widget)) {
        shape->setFillColor(row.backColor);
    } else {
        QPalette p = widget->palette();
        p.setColor(QPalette::Window, toQColor(row.backColor, p));
        widget->setPalette(p);
        widget->setAutoFillBackground(true);
    }
}

} // namespace kelvane

/*
 * Shows the practice passage and, below it, the typing line, with labels and source buttons placed
 * around these two drawn areas. The areas' heights come from the widget's height after subtracting
 * fixed bands for the countdown, the figures, the typing line and the optional hint. The judge
 * given to showPassage is only read here: it supplies the passage, the position, the typed
 * characters and each verdict. During a run, input-method commits, plain printable keys and
 * Backspace go out through the callbacks; after each, judgeChanged refreshes the hint, the
 * buttons' enabled state and the screen-reader notices. Const methods fill two mutable caches:
 * widths per character and row starts per passage width.
 */
#include "window/textpractice.h"

#include "chinese/textlayout.h"
#include "chinese/utf8.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace kelvane {
namespace {

constexpr int kMargin = 8;
constexpr int kHeadingTop = 4;
// The two button rows start at kHeadingTop 4 and take 22 + 2 + 22 pixels, so they end at 50; the
// passage begins just below, at 52, and the message line sits at 52 - 20 = 32.
constexpr int kPassageTop = 52;
constexpr int kLineHeight = 30;
constexpr int kTypingHeight = 34;
constexpr int kFiguresHeight = 22;
constexpr int kCountdownSpace = 64; // the falling styles' countdown lies below
constexpr double kFiguresPoints = 10.5;
constexpr int kHintHeight = 22;

// QString::fromUcs4 turns a code point above the 16-bit range into a surrogate pair, so every
// passage character draws as one glyph.
QString characterText(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

} // namespace

// m_hint and m_picker are created before describeTextArea and judgeChanged(true), because
// judgeChanged and the layout read m_hint. With no judge yet, judgeChanged only enables the
// buttons and notifies screen readers.
TextPractice::TextPractice(QWidget* parent)
    : QWidget(parent), m_heading(new QLabel(this)), m_message(new QLabel(this)),
      m_figures(new QLabel(this)), m_import(new QPushButton(QStringLiteral("导入文章…"), this))
{
    setObjectName(QStringLiteral("wenzhang"));
    // The one place the input method is on: the typing line.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    QFont font = this->font();
    font.setPointSizeF(16);
    setFont(font);

    QFont small = this->font();
    small.setPointSizeF(10.5);
    m_heading->setFont(small);
    m_message->setFont(small);
    m_figures->setFont(small);
    m_import->setFont(small);
    m_message->setStyleSheet(QStringLiteral("color: #ff0000"));
    m_message->setWordWrap(true);
    m_message->hide();
    // The import button never takes the focus, so keys stay with the typing line during a run.
    m_import->setFocusPolicy(Qt::NoFocus);
    m_import->setFixedWidth(84);
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (onImport) {
            onImport();
        }
    });
    // make creates the buttons as children of this widget, so Qt deletes them with it; only the
    // paste button is wired here.
    m_sources = TextSourceButtons::make(this, small);
    connect(m_sources.paste, &QPushButton::clicked, this, [this] {
        if (onPaste) {
            onPaste();
        }
    });
    m_hint = new QLabel(this);
    m_hint->setFont(small);
    m_hint->hide();
    m_picker = new PoemPicker(this);
    describeTextArea(this);
    judgeChanged(true);
}

void TextPractice::placeParts()
{
    const int w = width();
    // The buttons are right-aligned at w - kMargin, and the returned left edge limits the heading
    // and message widths. For example, w 600 with buttons starting at 400 gives a heading 388
    // wide.
    const int buttonsLeft = m_sources.place(m_import, w - kMargin, kHeadingTop);
    m_heading->setGeometry(kMargin, kHeadingTop, std::max(0, buttonsLeft - 4 - kMargin), 44);
    // One line above the passage; a message that wraps (a long path in
    // it) reaches down over the passage's first rows rather than losing
    // its second line.
    const int messageWidth = std::max(0, buttonsLeft - 4 - kMargin);
    m_message->setGeometry(kMargin, kPassageTop - 20, messageWidth,
                           std::max(20, m_message->heightForWidth(messageWidth)));
    const QRect line = lineArea();
    // The hint takes the band just above the typing line that passageArea reserves for it while it
    // is visible.
    m_hint->setGeometry(kMargin, line.top() - 4 - kHintHeight, w - 2 * kMargin, kHintHeight);
    const QRect figures(kMargin, line.bottom() + 2, w - 2 * kMargin, kFiguresHeight);
    // placeParts runs on every paint, so the figures are refitted only when their geometry
    // actually moved.
    if (m_figures->geometry() != figures) {
        m_figures->setGeometry(figures);
        fitFigures();
    }
    // The picker covers the passage and reaches 20 pixels higher, over the message line.
    m_picker->setGeometry(passageArea().adjusted(0, -20, 0, 0));
}

bool TextPractice::pasteKey(const QKeyEvent& event)
{
    // During a run, or while hidden, the key is left for other handlers; otherwise Paste is
    // consumed even when no onPaste is set.
    if (m_typing || isHidden() || !event.matches(QKeySequence::Paste)) {
        return false;
    }
    if (onPaste) {
        onPaste();
    }
    return true;
}

void TextPractice::showCodeHints(std::shared_ptr<const CodeIndex> codes, const QString& note)
{
    m_codes = std::move(codes);
    m_hintNote = note;
    // Visibility is set before placeParts because passageArea shrinks by the hint band.
    // judgeChanged then fills the text, and showFigures appends or drops 理论码长.
    m_hint->setVisible(m_codes != nullptr || !note.isEmpty());
    placeParts();
    judgeChanged(false);
    showFigures(m_figuresLine);
    update();
}

void TextPractice::judgeChanged(bool passageToo)
{
    if (!m_hint->isHidden()) {
        QString hint = m_hintNote;
        // Without both codes and a judge, the hint shows only the note.
        if (m_codes != nullptr && m_judge != nullptr) {
            const std::u32string& passage = m_judge->passage();
            // The position is clamped so that substr cannot throw. At the passage's end (position
            // 10 of 10) the hint is built from an empty view.
            const std::size_t at = std::min(m_judge->position(), passage.size());
            hint = QStringLiteral("编码提示：") +
                   QString::fromStdString(
                       codeHintText(*m_codes, std::u32string_view(passage).substr(at)));
        }
        if (m_hint->text() != hint) {
            m_hint->setText(hint);
        }
    }
    // The passage's sources, 导入文章… among them, wait for the run's end.
    m_sources.setEnabled(!m_typing);
    // The import button sits outside TextSourceButtons, so it is switched separately.
    m_import->setEnabled(!m_typing);
    if (passageToo) {
        passageChanged(this);
    }
    typedLineChanged(this);
}

QString TextPractice::theoreticalFigure() const
{
    // Nothing is appended before the run's figures exist, or while there is no hint.
    if (m_hint->isHidden() || m_figuresLine.isEmpty()) {
        return {};
    }
    std::optional<double> keys;
    if (m_codes != nullptr && m_judge != nullptr) {
        const std::u32string_view passage = m_judge->passage();
        // The figure covers only the part of the passage typed so far, up to the position; with no
        // codes or judge, keys stays empty.
        keys = theoreticalKeysPerCharacter(
            *m_codes, passage.substr(0, std::min(m_judge->position(), passage.size())));
    }
    return QStringLiteral("   理论码长 ") + QString::fromStdString(figureText(keys, 2));
}

QString TextPractice::passageText() const
{
    if (m_judge == nullptr) {
        return {};
    }
    const std::u32string& passage = m_judge->passage();
    // Screen readers get the passage converted from UTF-32 to UTF-16. passageCaret below indexes
    // the UTF-32 passage.
    return QString::fromUcs4(passage.data(), static_cast<qsizetype>(passage.size()));
}

int TextPractice::passageCaret() const
{
    return m_judge == nullptr ? 0 : static_cast<int>(m_judge->position());
}

QString TextPractice::typedLineText() const
{
    if (m_judge == nullptr) {
        return {};
    }
    // The line as drawn: the typed characters it shows, then the preedit.
    const std::u32string_view row = m_judge->typed().substr(typedLineStart());
    return QString::fromUcs4(row.data(), static_cast<qsizetype>(row.size())) + m_preedit;
}

int TextPractice::cellWidth() const
{
    // Every wide character gets the same cell: one fixed wide character's advance plus 2 pixels.
    return fontMetrics().horizontalAdvance(QChar(0x4E2D)) + 2;
}

int TextPractice::characterWidth(char32_t character) const
{
    const auto known = m_widths.find(character);
    if (known != m_widths.end()) {
        return known->second;
    }
    // Wide characters take the cell width; others take their own advance plus 1. A space is at
    // least a third of a cell, so a cell of 26 gives at least 8 pixels.
    int width = cellWidth();
    if (!isWideCharacter(character)) {
        // A Latin letter takes its own width; a space to type stays visible.
        width = std::max(fontMetrics().horizontalAdvance(characterText(character)) + 1,
                         isWhiteSpace(character) ? cellWidth() / 3 : 1);
    }
    // Each character is measured once and cached, so layout and painting reuse the same width.
    m_widths.emplace(character, width);
    return width;
}

const std::vector<std::size_t>& TextPractice::rowStarts() const
{
    const int width = passageArea().width();
    // The layout is redone only when the passage width changes, or after showPassage sets
    // m_rowsWidth to -1. With no judge, the rows cleared by showPassage are returned.
    if (m_judge != nullptr && m_rowsWidth != width) {
        m_rows = layOutRows(
            m_judge->passage(), m_lineStarts, [this](char32_t c) { return characterWidth(c); },
            width);
        m_rowsWidth = width;
    }
    return m_rows;
}

std::size_t TextPractice::typedLineStart() const
{
    // The typed characters of the row being typed; where they do not fit
    // (characters too many), the last ones that do.
    const std::vector<std::size_t>& rows = rowStarts();
    // Callers must have a non-null judge: typedLineText, caretRect and paintEvent check before
    // calling.
    const std::size_t position = m_judge->position();
    // upper_bound finds the first row starting after the position, and the one before it holds the
    // caret. With rows {0, 12, 24} and position 15, rowStart is 12; with no rows, it is 0.
    const auto row = std::upper_bound(rows.begin(), rows.end(), position);
    const std::size_t rowStart = row == rows.begin() ? 0 : *std::prev(row);
    const std::u32string_view typed = m_judge->typed();
    // typedBefore maps the row's start in the passage to a count of typed characters, clamped to
    // what was typed.
    std::size_t from = std::min(m_judge->typedBefore(rowStart), typed.size());
    // The room is the line width less 4 pixels of padding on each side, less the preedit.
    const int room = lineArea().width() - 8 - fontMetrics().horizontalAdvance(m_preedit);
    int used = 0;
    std::size_t fit = typed.size();
    // The loop walks back from the last typed character while the widths still fit. Taking
    // max(from, fit) keeps the start within the caret's row.
    while (fit > from && used + characterWidth(typed[fit - 1]) <= room) {
        used += characterWidth(typed[--fit]);
    }
    return std::max(from, fit);
}

void TextPractice::fitFigures()
{
    // The figures stay on their one line, drawn smaller where they would
    // not fit (long figures of a long run).
    QFont font = m_figures->font();
    // The font is reset to full size first, so a shorter text grows back after being shrunk.
    font.setPointSizeF(kFiguresPoints);
    const int wide = QFontMetrics(font).horizontalAdvance(m_figures->text());
    if (wide > m_figures->width() && m_figures->width() > 0) {
        // The font scales by the ratio of room to text width: a 300-pixel label and 400-pixel text
        // give 10.5 * 300 / 404, about 7.8 points, never below 6.
        font.setPointSizeF(std::max(6.0, kFiguresPoints * m_figures->width() / (wide + 4)));
    }
    if (font != m_figures->font()) {
        m_figures->setFont(font);
    }
}

QRect TextPractice::passageArea() const
{
    // With height 400 and no hint, bottom is 400 - 64 - 22 - 34 - 4 = 276, so the passage is 224
    // high (7 rows of 30). A visible hint takes 26 more, leaving 6 rows.
    const int bottom = height() - kCountdownSpace - kFiguresHeight - kTypingHeight - 4 -
                       (m_hint->isHidden() ? 0 : kHintHeight + 4);
    return {kMargin, kPassageTop, width() - 2 * kMargin, std::max(0, bottom - kPassageTop)};
}

QRect TextPractice::lineArea() const
{
    const QRect passage = passageArea();
    return {kMargin, passage.bottom() + 4, width() - 2 * kMargin, kTypingHeight};
}

void TextPractice::showPassage(const QString& heading, const TextJudge* judge,
                               std::vector<std::size_t> lineStarts)
{
    m_judge = judge;
    // The judge is not owned and must outlive its use here. The caches are reset so the next
    // rowStarts lays out the new passage, and any preedit from the old one is dropped.
    m_lineStarts = std::move(lineStarts);
    m_rows.clear();
    m_rowsWidth = -1;
    m_preedit.clear();
    m_heading->setText(heading);
    judgeChanged(true);
    update();
}

void TextPractice::showMessage(const QString& line)
{
    m_message->setText(line);
    // The message's height is set by placeParts through heightForWidth, so a wrapped message gets
    // its second line.
    m_message->setVisible(!line.isEmpty());
}

void TextPractice::showFigures(const QString& line)
{
    // The bare line is kept so theoreticalFigure can be appended again whenever the hints change.
    m_figuresLine = line;
    const QString shown = line + theoreticalFigure();
    if (m_figures->text() != shown) {
        m_figures->setText(shown);
        fitFigures();
    }
}

void TextPractice::setTyping(bool typing)
{
    m_typing = typing;
    // Leaving a run drops the preedit and closes the picker; judgeChanged re-enables the source
    // buttons.
    if (!typing) {
        m_preedit.clear();
        m_picker->hide();
    }
    judgeChanged(false);
    update();
}

QRect TextPractice::caretRect() const
{
    const QRect line = lineArea();
    int x = line.left() + 4;
    if (m_judge != nullptr) {
        const std::u32string_view typed = m_judge->typed();
        // The caret follows the same start and widths as the painted typing line, so it lands
        // after the last shown character and the preedit. It is clamped inside the line's right
        // edge.
        for (std::size_t i = typedLineStart(); i < typed.size(); ++i) {
            x += characterWidth(typed[i]);
        }
    }
    x += fontMetrics().horizontalAdvance(m_preedit);
    return {std::min(x, line.right() - 2), line.top() + 3, 2, line.height() - 6};
}

void TextPractice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Layout is refreshed on each paint, so the areas follow resizing and the hint's visibility.
    placeParts();
    const QRect line = lineArea();

    // The passage, its rows around the one being typed.
    const QRect area = passageArea();
    const int shownRows = std::max(1, area.height() / kLineHeight);
    if (m_judge != nullptr) {
        const std::u32string& passage = m_judge->passage();
        const std::vector<std::size_t>& rows = rowStarts();
        const std::size_t position = m_judge->position();
        // caretRow is the row containing the position, or 0 when there are no rows.
        const auto caretRow = static_cast<std::size_t>(std::max<std::ptrdiff_t>(
            0, std::upper_bound(rows.begin(), rows.end(), position) - rows.begin() - 1));
        // The caret's row is kept a third of the way down. With 7 shown rows, 7 / 3 = 2, so caret
        // row 10 shows rows 8 to 14.
        const std::size_t firstRow = caretRow > static_cast<std::size_t>(shownRows / 3)
                                         ? caretRow - static_cast<std::size_t>(shownRows / 3)
                                         : 0;
        for (std::size_t row = firstRow;
             row < rows.size() && row < firstRow + static_cast<std::size_t>(shownRows); ++row) {
            // The last row runs to the passage's end.
            const std::size_t rowEnd = row + 1 < rows.size() ? rows[row + 1] : passage.size();
            int x = area.left();
            const int top = area.top() + static_cast<int>(row - firstRow) * kLineHeight;
            for (std::size_t i = rows[row]; i < rowEnd; ++i) {
                const QRect box(x, top, characterWidth(passage[i]), kLineHeight);
                x += box.width();
                QColor pen(0x40, 0x40, 0x40);
                switch (m_judge->state(i)) {
                case CharacterState::Untyped:
                    break;
                case CharacterState::Right:
                    pen = QColor::fromRgb(kRightColor);
                    break;
                case CharacterState::Wrong:
                    pen = QColor::fromRgb(kWrongColor);
                    break;
                case CharacterState::Skipped:
                    painter.fillRect(box.adjusted(0, 3, 0, -3), QColor::fromRgb(kSkippedGround));
                    pen = QColor(0x80, 0x80, 0x80);
                    break;
                }
                // The character at the position is underlined in blue while typing.
                if (i == position && m_typing) {
                    painter.fillRect(box.adjusted(0, kLineHeight - 3, 0, 0), QColor(0, 0, 0xC0));
                }
                painter.setPen(pen);
                painter.drawText(box, Qt::AlignCenter, characterText(passage[i]));
                if (m_judge->state(i) == CharacterState::Skipped) {
                    painter.setPen(QPen(QColor::fromRgb(kSkippedMark), 2));
                    painter.drawLine(box.left() + 2, box.center().y(), box.right() - 2,
                                     box.center().y());
                } else if (m_judge->state(i) == CharacterState::Wrong && isWhiteSpace(passage[i])) {
                    painter.fillRect(box.adjusted(1, kLineHeight - 6, -1, -4), pen);
                }
            }
        }
    }

    // The typing line: the committed text of the passage's row being typed
    // (wrong ones red, those too many struck through), then the preedit,
    // underlined, at the caret; never judged.
    painter.fillRect(line, Qt::white);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(line.adjusted(0, 0, -1, -1));
    if (m_judge != nullptr) {
        const std::u32string_view typed = m_judge->typed();
        int x = line.left() + 4;
        for (std::size_t i = typedLineStart(); i < typed.size(); ++i) {
            // Only Right typed characters are black. Others are red, and Extra ones are also
            // struck through.
            const TypedState state = m_judge->typedState(i);
            painter.setPen(state == TypedState::Right ? QColor(0, 0, 0)
                                                      : QColor::fromRgb(kWrongColor));
            const QRect box(x, line.top(), characterWidth(typed[i]), line.height());
            painter.drawText(box, Qt::AlignCenter, characterText(typed[i]));
            if (state == TypedState::Extra) {
                painter.drawLine(box.left() + 2, box.center().y(), box.right() - 2,
                                 box.center().y());
            }
            x += box.width();
        }
        if (!m_preedit.isEmpty()) {
            painter.setPen(QColor(0x60, 0x60, 0x60));
            const QRect box(x, line.top(), fontMetrics().horizontalAdvance(m_preedit) + 2,
                            line.height());
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
            painter.drawLine(box.left(), box.bottom() - 5, box.right(), box.bottom() - 5);
        }
    }
    if (m_typing && hasFocus()) {
        painter.fillRect(caretRect(), Qt::black);
    }
}

void TextPractice::inputMethodEvent(QInputMethodEvent* event)
{
    // Outside a run, the preedit is discarded and nothing is reported, but the event is still
    // accepted.
    m_preedit = m_typing ? event->preeditString() : QString();
    if (m_typing && onInputMethod) {
        onInputMethod(event->commitString(), m_preedit);
    }
    event->accept();
    judgeChanged(false);
    update();
}

QVariant TextPractice::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return caretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        // The cursor and anchor sit at the preedit's end. With no surrounding text, the input
        // method sees nothing already committed.
        return static_cast<int>(m_preedit.size());
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
        return QString();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TextPractice::keyPressEvent(QKeyEvent* event)
{
    if (pasteKey(*event)) {
        return;
    }
    // Backspace without modifiers is consumed even outside a run; it is reported only while
    // typing.
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        if (m_typing && onBackspace) {
            onBackspace();
        }
        judgeChanged(false);
        update();
        return;
    }
    const QString text = event->text();
    // Printable key text with no modifier but Shift or Keypad is passed on as a commit with an
    // empty preedit.
    if (m_typing && !text.isEmpty() && text.at(0).isPrint() &&
        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
        // No input method, or one switched off: its keys' text is what it
        // would commit.
        if (onInputMethod) {
            onInputMethod(text, QString());
        }
        judgeChanged(false);
        update();
        return;
    }
    event->ignore(); // the window's own keys (the menu shortcuts)
}

void TextPractice::mousePressEvent(QMouseEvent* event)
{
    // Clicking gives the focus, which paintEvent needs before it draws the caret.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

} // namespace kelvane

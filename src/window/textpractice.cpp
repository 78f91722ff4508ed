#include "window/textpractice.h"

#include "chinese/utf8.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace kelvane {
namespace {

constexpr int kMargin = 8;
constexpr int kHeadingTop = 4;
constexpr int kPassageTop = 52;
constexpr int kLineHeight = 30;
constexpr int kTypingHeight = 34;
constexpr int kFiguresHeight = 22;
constexpr int kCountdownSpace = 64; // the falling styles' countdown lies below
constexpr int kHintHeight = 22;

QString characterText(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

} // namespace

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
    m_import->setFocusPolicy(Qt::NoFocus);
    m_import->setFixedWidth(84);
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (onImport) {
            onImport();
        }
    });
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
    const int buttonsLeft = m_sources.place(m_import, w - kMargin, kHeadingTop);
    m_heading->setGeometry(kMargin, kHeadingTop, std::max(0, buttonsLeft - 4 - kMargin), 44);
    // One line above the passage; a message that wraps (a long path in
    // it) reaches down over the passage's first rows rather than losing
    // its second line.
    const int messageWidth = std::max(0, buttonsLeft - 4 - kMargin);
    m_message->setGeometry(kMargin, kPassageTop - 20, messageWidth,
                           std::max(20, m_message->heightForWidth(messageWidth)));
    const QRect line = lineArea();
    m_hint->setGeometry(kMargin, line.top() - 4 - kHintHeight, w - 2 * kMargin, kHintHeight);
    m_figures->setGeometry(kMargin, line.bottom() + 2, w - 2 * kMargin, kFiguresHeight);
    m_picker->setGeometry(passageArea().adjusted(0, -20, 0, 0));
}

bool TextPractice::pasteKey(const QKeyEvent& event)
{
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
        if (m_codes != nullptr && m_judge != nullptr) {
            const std::u32string& passage = m_judge->passage();
            const std::size_t at = std::min(m_judge->position(), passage.size());
            hint = QStringLiteral("编码提示：") +
                   QString::fromStdString(
                       codeHintText(*m_codes, std::u32string_view(passage).substr(at)));
        }
        if (m_hint->text() != hint) {
            m_hint->setText(hint);
        }
    }
    m_sources.setEnabled(!m_typing);
    if (passageToo) {
        passageChanged(this);
    }
    typedLineChanged(this);
}

QString TextPractice::theoreticalFigure() const
{
    if (m_hint->isHidden() || m_figuresLine.isEmpty()) {
        return {};
    }
    std::optional<double> keys;
    if (m_codes != nullptr && m_judge != nullptr) {
        const std::u32string_view passage = m_judge->passage();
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
    // The line as drawn: the typed characters of its row, then the preedit.
    const std::u32string_view typed = m_judge->typed();
    const auto perTyped =
        static_cast<std::size_t>(std::max(1, (lineArea().width() - 8) / cellWidth()));
    const std::u32string_view row = typed.substr(typed.size() - typed.size() % perTyped);
    return QString::fromUcs4(row.data(), static_cast<qsizetype>(row.size())) + m_preedit;
}

int TextPractice::cellWidth() const
{
    return fontMetrics().horizontalAdvance(QChar(0x4E2D)) + 2;
}

QRect TextPractice::passageArea() const
{
    const int bottom = height() - kCountdownSpace - kFiguresHeight - kTypingHeight - 4 -
                       (m_hint->isHidden() ? 0 : kHintHeight + 4);
    return {kMargin, kPassageTop, width() - 2 * kMargin, std::max(0, bottom - kPassageTop)};
}

QRect TextPractice::lineArea() const
{
    const QRect passage = passageArea();
    return {kMargin, passage.bottom() + 4, width() - 2 * kMargin, kTypingHeight};
}

void TextPractice::showPassage(const QString& heading, const TextJudge* judge)
{
    m_judge = judge;
    m_preedit.clear();
    m_heading->setText(heading);
    judgeChanged(true);
    update();
}

void TextPractice::showMessage(const QString& line)
{
    m_message->setText(line);
    m_message->setVisible(!line.isEmpty());
}

void TextPractice::showFigures(const QString& line)
{
    m_figuresLine = line;
    const QString shown = line + theoreticalFigure();
    if (m_figures->text() != shown) {
        m_figures->setText(shown);
    }
}

void TextPractice::setTyping(bool typing)
{
    m_typing = typing;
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
    const int shown = m_judge == nullptr ? 0 : static_cast<int>(m_judge->typed().size());
    const int perLine = std::max(1, (line.width() - 8) / cellWidth());
    const int x = line.left() + 4 + (shown % perLine) * cellWidth() +
                  fontMetrics().horizontalAdvance(m_preedit);
    return {std::min(x, line.right() - 2), line.top() + 3, 2, line.height() - 6};
}

void TextPractice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    placeParts();
    const QRect line = lineArea();

    // The passage, the lines around the one being typed.
    const QRect area = passageArea();
    const int cell = cellWidth();
    const int perLine = std::max(1, area.width() / cell);
    const int rows = std::max(1, area.height() / kLineHeight);
    if (m_judge != nullptr) {
        const std::u32string& passage = m_judge->passage();
        const int position = static_cast<int>(m_judge->position());
        const int firstRow = std::max(0, position / perLine - rows / 3);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < perLine; ++col) {
                const std::size_t i = static_cast<std::size_t>((firstRow + row) * perLine + col);
                if (i >= passage.size()) {
                    break;
                }
                const QRect box(area.left() + col * cell, area.top() + row * kLineHeight, cell,
                                kLineHeight);
                switch (m_judge->state(i)) {
                case CharacterState::Untyped:
                    painter.setPen(QColor(0x40, 0x40, 0x40));
                    break;
                case CharacterState::Right:
                    painter.setPen(QColor::fromRgb(kRightColor));
                    break;
                case CharacterState::Wrong:
                    painter.setPen(QColor::fromRgb(kWrongColor));
                    break;
                }
                if (static_cast<int>(i) == position && m_typing) {
                    painter.fillRect(box.adjusted(0, kLineHeight - 3, 0, 0), QColor(0, 0, 0xC0));
                }
                painter.drawText(box, Qt::AlignCenter, characterText(passage[i]));
            }
        }
    }

    // The typing line: the committed text of the current passage line, then
    // the preedit, underlined, at the caret; never judged.
    painter.fillRect(line, Qt::white);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(line.adjusted(0, 0, -1, -1));
    if (m_judge != nullptr) {
        const std::u32string_view typed = m_judge->typed();
        const int perTyped = std::max(1, (line.width() - 8) / cell);
        const std::size_t from = typed.size() - typed.size() % static_cast<std::size_t>(perTyped);
        int x = line.left() + 4;
        for (std::size_t i = from; i < typed.size(); ++i) {
            painter.setPen(m_judge->state(i) == CharacterState::Wrong ? QColor::fromRgb(kWrongColor)
                                                                      : QColor(0, 0, 0));
            painter.drawText(QRect(x, line.top(), cell, line.height()), Qt::AlignCenter,
                             characterText(typed[i]));
            x += cell;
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
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        if (m_typing && onBackspace) {
            onBackspace();
        }
        judgeChanged(false);
        update();
        return;
    }
    const QString text = event->text();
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
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

} // namespace kelvane

/*
 * Creates the practice area's text-source buttons and places them in two right-aligned rows,
 * returning the leftmost edge used. Also provides the poem picker: a filter box over a list that
 * is refilled on each edit and reports the chosen poem by its index in the vector given to open.
 * No button takes the focus.
 */
#include "window/textsources.h"

#include "chinese/texts.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace kelvane {
namespace {

constexpr int kButtonHeight = 22;
constexpr int kGap = 2;

QPushButton* button(const QString& caption, QWidget* parent, const QFont& font)
{
    auto* made = new QPushButton(caption, parent);
    made->setFont(font);
    made->setFocusPolicy(Qt::NoFocus);
    // Each button's width is its caption's advance plus 16, so it fits its caption in the given
    // font.
    made->setFixedWidth(made->fontMetrics().horizontalAdvance(caption) + 16);
    return made;
}

} // namespace

TextSourceButtons TextSourceButtons::make(QWidget* parent, const QFont& font)
{
    TextSourceButtons made;
    made.paste = button(QStringLiteral("载文"), parent, font);
    made.paste->setToolTip(QStringLiteral("练习剪贴板里的文字（Ctrl+V）"));
    made.texts = button(QStringLiteral("文章"), parent, font);
    made.texts->setToolTip(QStringLiteral("选择诗词、常用字或最近的文章"));
    made.retype = button(QStringLiteral("重打"), parent, font);
    made.retype->setToolTip(QStringLiteral("再打一遍这段文字"));
    made.next = button(QStringLiteral("下一段"), parent, font);
    made.next->setToolTip(QStringLiteral("练习这篇文章的下一段"));
    made.shuffle = button(QStringLiteral("乱序"), parent, font);
    made.shuffle->setToolTip(QStringLiteral("把这段文字的字打乱"));
    return made;
}

int TextSourceButtons::place(QPushButton* import, int right, int top) const
{
    int left = right;
    // Each row is laid out leftwards from rowRight. Adding kGap back undoes the gap after the last
    // button, and left tracks the leftmost edge over both rows.
    const auto row = [&left](std::initializer_list<QPushButton*> buttons, int rowRight, int y) {
        int x = rowRight;
        for (QPushButton* b : buttons) {
            x -= b->width();
            b->setGeometry(x, y, b->width(), kButtonHeight);
            x -= kGap;
        }
        left = std::min(left, x + kGap);
    };
    int x = right;
    // The import button takes the far right of the first row, and paste and 文章 continue to its
    // left. Right 592 with import 84 wide puts it at 508, and paste then ends at 506.
    if (import != nullptr) {
        x -= import->width();
        import->setGeometry(x, top, import->width(), kButtonHeight);
        left = x;
        x -= kGap;
    }
    row({paste, texts}, x, top);
    row({shuffle, next, retype}, right, top + kButtonHeight + kGap);
    return left;
}

void TextSourceButtons::setEnabled(bool enabled) const
{
    // The import button is not in this list; its state is set by its owner.
    for (QPushButton* b : {paste, texts, retype, next, shuffle}) {
        b->setEnabled(enabled);
    }
}

PoemPicker::PoemPicker(QWidget* parent)
    : QWidget(parent), m_filter(new QLineEdit(this)), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("shicixuanze"));
    setAutoFillBackground(true);
    m_filter->setPlaceholderText(QStringLiteral("按题目或作者查找"));
    m_filter->setAccessibleName(QStringLiteral("查找诗词"));
    m_list->setAccessibleName(QStringLiteral("诗词"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    connect(m_filter, &QLineEdit::textChanged, this, [this] { refill(); });
    connect(m_filter, &QLineEdit::returnPressed, this,
            [this] { choose(m_list->currentRow() < 0 ? 0 : m_list->currentRow()); });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    hide();
}

void PoemPicker::open(const std::vector<Poem>* poems)
{
    // The picker keeps the pointer, and the poems must outlive it. refill is called explicitly
    // because clearing an already empty filter emits no textChanged.
    m_poems = poems;
    m_filter->clear();
    refill();
    show();
    raise();
    m_filter->setFocus(Qt::OtherFocusReason);
}

void PoemPicker::refill()
{
    m_list->clear();
    if (m_poems == nullptr) {
        return;
    }
    const std::string query = m_filter->text().trimmed().toStdString();
    for (std::size_t i = 0; i < m_poems->size(); ++i) {
        const Poem& poem = (*m_poems)[i];
        if (!poemMatches(poem.title, poem.author, query)) {
            continue;
        }
        auto* item = new QListWidgetItem(QString::fromStdString(poem.title) + QStringLiteral("  ") +
                                         QString::fromStdString(poem.author));
        // Each row stores the poem's index in the full vector, so a filtered row still maps back
        // to the right poem.
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        m_list->addItem(item);
    }
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
    }
}

bool PoemPicker::choose(int row)
{
    const QListWidgetItem* item = m_list->item(row);
    if (item == nullptr) {
        return false;
    }
    const auto poem = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
    // The picker hides before onChosen runs, so the handler sees it closed.
    hide();
    if (onChosen) {
        onChosen(poem);
    }
    return true;
}

void PoemPicker::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the picker; other keys go to QWidget.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvane

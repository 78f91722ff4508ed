#pragma once
// What chooses the text of 中文文章练习, over its passage: the buttons 载文
// (the clipboard's text), 文章 (the menu of texts: a poem drawn by the level,
// the list of poems, the common characters, the recent texts), 重打, 下一段
// and 乱序; and the list of poems, filtered by title and author as one types.

#include "chinese/poems.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvane {

struct TextSourceButtons {
    QPushButton* paste = nullptr;   // 载文
    QPushButton* texts = nullptr;   // 文章: the menu of texts
    QPushButton* retype = nullptr;  // 重打
    QPushButton* next = nullptr;    // 下一段
    QPushButton* shuffle = nullptr; // 乱序

    // Made on `parent`, in the small face; none takes the focus from the
    // typing line.
    static TextSourceButtons make(QWidget* parent, const QFont& font);
    // Right-aligned in two rows left of `import` (导入文章…, the top row's
    // last): 文章 载文 导入文章… above, 重打 下一段 乱序 below. The left
    // edge of what they take.
    int place(QPushButton* import, int right, int top) const;
    // Outside a run only.
    void setEnabled(bool enabled) const;
};

// The poems to choose from: a filter line and the list of "title  author",
// over the passage while open.
class PoemPicker final : public QWidget {
public:
    explicit PoemPicker(QWidget* parent);

    // Opens with `poems` listed (kept by the caller while open).
    void open(const std::vector<Poem>* poems);
    // The index in the poems of a row chosen (Enter, a double click).
    std::function<void(std::size_t poem)> onChosen;

    QLineEdit* filter() const { return m_filter; }
    QListWidget* list() const { return m_list; }
    // Chooses the row `row` of the list as shown; false where there is none.
    bool choose(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refill();

    QLineEdit* m_filter;
    QListWidget* m_list;
    const std::vector<Poem>* m_poems = nullptr;
};

} // namespace kelvane

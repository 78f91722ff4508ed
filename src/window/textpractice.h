#pragma once
// The practice area of 中文文章练习: the passage's title and author, the
// passage with each typed character coloured by its verdict, and under it
// the line the learner types into with the input method. This widget alone
// takes the input method (the rest of the window keeps it off, so the key
// practice gets raw keys); it reports what the input method commits and
// Backspace, and draws what it is told.

#include "chinese/textjudge.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <vector>

namespace kelvane {

class TextPractice final : public QWidget {
public:
    explicit TextPractice(QWidget* parent);

    // What the input method sent: its commit and its preedit.
    std::function<void(const QString& commit, const QString& preedit)> onInputMethod;
    // Backspace reached the line: the input method held no preedit.
    std::function<void()> onBackspace;
    // 导入文章… was clicked.
    std::function<void()> onImport;

    // The passage to show, judged by `judge` (kept by the caller; null: none);
    // `lineStarts`: where the text's own lines (a poem's verse lines) begin.
    void showPassage(const QString& heading, const TextJudge* judge,
                     std::vector<std::size_t> lineStarts = {});
    // One line above the passage: why the drill cannot start, or a note
    // about the text; empty hides it.
    void showMessage(const QString& line);
    void showFigures(const QString& line);
    // Whether committed text is taken now (during a run).
    void setTyping(bool typing);
    bool isTyping() const { return m_typing; }

    QString message() const { return m_message->text(); }
    QString figures() const { return m_figures->text(); }
    QString heading() const { return m_heading->text(); }
    // The caret of the typing line, where the candidate window goes.
    QRect caretRect() const;
    QPushButton* importButton() const { return m_import; }

    // The first character of each row of the passage, as laid out now.
    const std::vector<std::size_t>& rowStarts() const;

    static constexpr QRgb kRightColor = 0x0000C0;
    static constexpr QRgb kWrongColor = 0xFF0000;
    // A character left out: struck through in this colour on this ground.
    static constexpr QRgb kSkippedMark = 0xC00000;
    static constexpr QRgb kSkippedGround = 0xFFD0D0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect passageArea() const;
    QRect lineArea() const;
    int cellWidth() const;
    int characterWidth(char32_t character) const;
    // The committed characters the typing line shows, from this one on.
    std::size_t typedLineStart() const;

    QLabel* m_heading;
    QLabel* m_message;
    QLabel* m_figures;
    QPushButton* m_import;
    const TextJudge* m_judge = nullptr;
    std::vector<std::size_t> m_lineStarts;
    mutable std::vector<std::size_t> m_rows;
    mutable int m_rowsWidth = -1; // the width m_rows were laid out for
    mutable std::unordered_map<char32_t, int> m_widths;
    QString m_preedit;
    bool m_typing = false;
};

} // namespace kelvane

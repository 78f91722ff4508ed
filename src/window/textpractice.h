#pragma once
// The practice area of 中文文章练习: the passage's title and author, the
// passage with each typed character coloured by its verdict, and under it
// the line the learner types into with the input method. This widget alone
// takes the input method (the rest of the window keeps it off, so the key
// practice gets raw keys); it reports what the input method commits and
// Backspace, and draws what it is told.

#include "chinese/codehints.h"
#include "chinese/textjudge.h"
#include "window/textaccess.h"
#include "window/textsources.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kelvane {

class TextPractice final : public QWidget, public TextAccessSource {
public:
    explicit TextPractice(QWidget* parent);

    // What the input method sent: its commit and its preedit.
    std::function<void(const QString& commit, const QString& preedit)> onInputMethod;
    // Backspace reached the line: the input method held no preedit.
    std::function<void()> onBackspace;
    // 导入文章… was clicked.
    std::function<void()> onImport;
    // Ctrl+V outside a run, or 载文: the clipboard's text.
    std::function<void()> onPaste;

    // The buttons that choose the text (textsources.h); they work outside a
    // run.
    const TextSourceButtons& sourceButtons() const { return m_sources; }
    PoemPicker* poemPicker() const { return m_picker; }

    // 编码提示: the Wubi codes of the next character under the passage, from
    // `codes`, and 理论码长 beside 码长; `note` instead where there are no
    // codes (edition 98, the table missing). Null codes and an empty note:
    // no hint.
    void showCodeHints(std::shared_ptr<const CodeIndex> codes, const QString& note);
    QString codeHint() const { return m_hint->isHidden() ? QString() : m_hint->text(); }
    // Ctrl+V outside a run takes the clipboard's text (onPaste), wherever the
    // focus is in the window; false for any other key.
    bool pasteKey(const QKeyEvent& event);

    // TextAccessSource: what screen readers are told.
    QString passageText() const override;
    int passageCaret() const override;
    QRect passageRect() const override { return passageArea(); }
    QString typedLineText() const override;
    QRect typedLineRect() const override { return lineArea(); }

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
    // The title, the buttons, the message line and the hint in their places.
    void placeParts();
    // What follows the judge: the hint, the buttons, the screen readers.
    void judgeChanged(bool passageToo);
    QString theoreticalFigure() const;
    int characterWidth(char32_t character) const;
    void fitFigures();
    // The committed characters the typing line shows, from this one on.
    std::size_t typedLineStart() const;

    QLabel* m_heading;
    QLabel* m_message;
    QLabel* m_figures;
    QPushButton* m_import;
    TextSourceButtons m_sources;
    PoemPicker* m_picker;
    QLabel* m_hint;
    std::shared_ptr<const CodeIndex> m_codes;
    QString m_hintNote;
    QString m_figuresLine; // as the run shows it, before 理论码长
    const TextJudge* m_judge = nullptr;
    std::vector<std::size_t> m_lineStarts;
    mutable std::vector<std::size_t> m_rows;
    mutable int m_rowsWidth = -1; // the width m_rows were laid out for
    mutable std::unordered_map<char32_t, int> m_widths;
    QString m_preedit;
    bool m_typing = false;
};

} // namespace kelvane

#pragma once
// 中文文章练习 in a run: which passage is typed (a poem chosen by the level,
// or the learner's imported text), its judge, and what the practice area
// shows of it. The practice engine starts and stops it; the typing line
// (window/textpractice) hands it the input method's commits.

#include "chinese/chinesedata.h"
#include "chinese/textjudge.h"
#include "chinese/texts.h"
#include "platform/keypresses.h"
#include "platform/random.h"
#include "window/textpractice.h"

#include <functional>
#include <memory>
#include <optional>

namespace kelvane {

class TextRun {
public:
    // `makeView` makes the practice area, asked the first time the style is
    // shown (so a window that never shows the drill never builds it); it and
    // `poems` may be empty (no text drill in this window); `keyPresses` null:
    // 击键 and 码长 cannot be known.
    TextRun(std::function<TextPractice*()> makeView, PoemsOnDemand* poems, Random& random,
            KeyPresses* keyPresses = nullptr);

    // The style was chosen or left: the practice area shows or hides, the
    // poems are read (once, off the window's thread).
    void styleShown(bool shown);
    // A text of the learner's replaces the poems until the style is left.
    // An empty `text` (with `message` saying why) leaves the choice as it was.
    void useImported(const QString& name, const QString& text, const QString& message);
    // A text chosen (a poem from the list, a paste, a band of common
    // characters) is typed from the next Start, a part of `total` at a time,
    // until another is chosen or the style is left; `note` is shown above
    // it. An empty text leaves the choice as it was.
    void useText(PracticeText text, const QString& note, std::size_t total);
    // Back to a poem drawn by the level at every Start.
    void usePoems();
    // 重打: the last passage again at the next Start (the poem drawn last
    // becomes the chosen text). 下一段: the next part of a text longer than
    // the total. 乱序: the passage's characters in a new order. Each false
    // where there is nothing to do; never during a run.
    bool retype(std::size_t total);
    bool nextPart(std::size_t total);
    bool shuffle(std::size_t total);
    // What the next Start types; empty: a poem drawn by the level.
    const TextChoice& choice() const { return m_choice; }
    // The poems read, null until then.
    const std::vector<Poem>* poems() const { return m_poemList.get(); }

    // Chooses the passage for a run at `level` of `levelCount`, `total`
    // characters long at most; false, with the one-line reason shown, when
    // there is none to type.
    bool prepare(int level, int levelCount, std::size_t total = 0);
    // The run counts: commits are judged, and the keys pressed counted,
    // from now on.
    void begin();
    void end();

    // A text run is on: commits are judged. The typing line's own state,
    // set only by begin() and end() (a run needs the line: prepare() fails
    // without it).
    bool isTyping() const { return m_view != nullptr && m_view->isTyping(); }
    // The judge; the keys pressed reach it with each commit, each showing
    // of the figures and at the end of the run.
    const TextJudge* judge() const { return m_judge ? &*m_judge : nullptr; }
    // The title of the passage shown, its heading's lines joined (UTF-8);
    // empty when none is shown.
    const std::string& title() const { return m_heading; }
    // The figures line under the typing line, for `elapsedSeconds` of run.
    void showFigures(double elapsedSeconds);

    // The run ends at `limit` characters of the passage (字符总数), read
    // before each commit: a commit that crosses it is cut there.
    void setLimit(std::size_t limit);
    void inputMethod(const QString& commit, const QString& preedit);
    // False when there was nothing to remove.
    bool backspace();

private:
    void poemsRead(const PoemsResult& result);
    // The keys pressed since the last look go to the judge.
    void countKeys();
    // The chosen text, or else the poem drawn last, becomes the choice;
    // false when there is neither, or during a run.
    bool chooseLastDrawn();

    std::function<TextPractice*()> m_makeView;
    TextPractice* m_view = nullptr; // null until the style is first shown
    PoemsOnDemand* m_poems;
    Random& m_random;
    KeyPresses* m_keyPresses;
    bool m_countingKeys = false;
    std::shared_ptr<const std::vector<Poem>> m_poemList;
    QString m_poemsMessage;
    void showChoice(std::size_t total);
    // Shows the judge's passage under `heading`, which becomes its title.
    void showPassage(const QString& heading, std::vector<std::size_t> lineStarts);

    TextChoice m_choice;    // empty: a poem drawn by the level
    QString m_note;         // shown above the chosen text
    TextChoice m_lastDrawn; // the poem drawn for the last run, for 重打
    std::optional<TextJudge> m_judge;
    std::string m_heading; // the title()
};

} // namespace kelvane

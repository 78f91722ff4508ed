#pragma once
// 中文文章练习 in a run: which passage is typed (a poem chosen by the level,
// or the learner's imported text), its judge, and what the practice area
// shows of it. The practice engine starts and stops it; the typing line
// (window/textpractice) hands it the input method's commits.

#include "chinese/chinesedata.h"
#include "chinese/textjudge.h"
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
    // A text of the learner's replaces the poems until the style is left,
    // shown at once unless a run is typing another. An empty `text` (with
    // `message` saying why) leaves the choice as it was.
    void useImported(const QString& name, const QString& text, const QString& message,
                     bool running);

    // Chooses the passage for a run at `level` of `levelCount`; false, with
    // the one-line reason shown, when there is none to type.
    bool prepare(int level, int levelCount);
    // The run counts: the typing line takes the input method, and the keys
    // pressed are counted, from now on; until end().
    void begin();
    void end();

    // The judge; the keys pressed reach it with each commit, each showing
    // of the figures and at the end of the run.
    const TextJudge* judge() const { return m_judge ? &*m_judge : nullptr; }
    // The figures line under the typing line, for `elapsedSeconds` of run.
    void showFigures(double elapsedSeconds);

    // Judged only while a run counts: the engine hands them on then alone.
    void inputMethod(const QString& commit, const QString& preedit);
    // False when there was nothing to remove.
    bool backspace();

private:
    void poemsRead(const PoemsResult& result);
    // The keys pressed since the last look go to the judge.
    void countKeys();

    std::function<TextPractice*()> m_makeView;
    TextPractice* m_view = nullptr; // null until the style is first shown
    PoemsOnDemand* m_poems;
    Random& m_random;
    KeyPresses* m_keyPresses;
    bool m_countingKeys = false;
    std::shared_ptr<const std::vector<Poem>> m_poemList;
    QString m_poemsMessage;
    QString m_importName;
    std::u32string m_imported;
    QString m_importNote;
    std::optional<TextJudge> m_judge;
};

} // namespace kelvane

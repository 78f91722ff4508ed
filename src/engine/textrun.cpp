/*
 * Keeps the text practice's passage choice and drives the typing line through a run. styleShown
 * builds the practice area on first showing and asks once for the poems, which arrive in
 * poemsRead. useText, useImported, usePoems, retype, nextPart and shuffle set m_choice between
 * runs, and each is refused while isTyping(). prepare makes m_judge from the chosen text or from a
 * poem drawn by level, and remembers that poem in m_lastDrawn. begin starts key counting,
 * inputMethod feeds commits to the judge, and end stops counting and gives focus back to the
 * window.
 */
#include "engine/textrun.h"

#include "chinese/messages.h"
#include "chinese/poems.h"

namespace kelvane {
namespace {

// QString::toUcs4 joins surrogate pairs, so a character outside the BMP becomes one char32_t and
// counts as one passage character.
std::u32string toU32(const QString& text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return {ucs4.begin(), ucs4.end()};
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TextRun::TextRun(std::function<TextPractice*()> makeView, PoemsOnDemand* poems, Random& random,
                 KeyPresses* keyPresses)
    : m_makeView(std::move(makeView)), m_poems(poems), m_random(random), m_keyPresses(keyPresses)
{
}

// take() hands over the keys pressed since the last call, so calling it before each judgement or
// display keeps 击键 and 码长 up to date.
void TextRun::countKeys()
{
    if (m_countingKeys && m_judge) {
        m_judge->keyTaken(m_keyPresses->take());
    }
}

void TextRun::styleShown(bool shown)
{
    // The view is built only on a real showing, so hiding a style that was never shown builds
    // nothing.
    if (m_view == nullptr && shown && m_makeView) {
        m_view = m_makeView();
    }
    if (m_view == nullptr) {
        return;
    }
    if (!shown && m_view->hasFocus() && m_view->window() != nullptr) {
        // The key practice takes its keys raw, in the window itself.
        m_view->window()->setFocus(Qt::OtherFocusReason);
    }
    m_view->setVisible(shown);
    // Leaving the style drops the chosen text, its note and the last drawn poem, so coming back
    // draws by level again.
    if (!shown) {
        m_choice = TextChoice();
        m_note.clear();
        m_lastDrawn = TextChoice();
        return;
    }
    m_view->raise();
    // A poems message already set means the read was answered without a list, so no second request
    // goes out.
    if (m_poems != nullptr && !m_poemList && m_poemsMessage.isEmpty()) {
        m_poems->request([this](const PoemsResult& result) { poemsRead(result); });
    }
}

void TextRun::poemsRead(const PoemsResult& result)
{
    m_poemList = result.poems;
    m_poemsMessage = result.message;
    // The message only appears when no text is chosen, so the note of a chosen text is not
    // replaced.
    if (m_view != nullptr && !m_poemList && m_choice.isEmpty()) {
        m_view->showMessage(m_poemsMessage);
    }
}

void TextRun::useImported(const QString& name, const QString& text, const QString& message)
{
    PracticeText imported;
    imported.title = (QStringLiteral("导入的文章：") + name).toStdString();
    TypedText typed = typedText(toU32(text));
    imported.typed = std::move(typed.characters);
    imported.lineStarts = std::move(typed.lineStarts);
    // A text that has no typeable characters after typedText keeps the current choice and shows
    // only `message`.
    if (imported.typed.empty()) {
        if (m_view != nullptr) {
            m_view->showMessage(message);
        }
        return;
    }
    // A total of 0 is passed here; the total used for a run comes later, from prepare and the part
    // buttons.
    useText(std::move(imported), message, 0);
}

void TextRun::useText(PracticeText text, const QString& note, std::size_t total)
{
    if (isTyping()) {
        return;
    }
    // The note is shown even when the text is empty, so the reason appears while the earlier
    // choice stays.
    if (m_view != nullptr) {
        m_view->showMessage(note);
    }
    if (text.typed.empty()) {
        return;
    }
    m_choice = TextChoice(std::move(text));
    m_note = note;
    showChoice(total);
}

void TextRun::usePoems()
{
    if (isTyping()) {
        return;
    }
    m_choice = TextChoice();
    m_note.clear();
    if (m_view != nullptr) {
        m_view->showMessage(m_poemList ? QString() : m_poemsMessage);
        // The old judge and passage are cleared only when a view exists; with no view, only the
        // choice and note are cleared.
        m_judge.reset();
        m_heading.clear();
        m_view->showPassage(QString(), nullptr);
    }
}

bool TextRun::chooseLastDrawn()
{
    if (isTyping()) {
        return false;
    }
    if (m_choice.isEmpty()) {
        if (m_lastDrawn.isEmpty()) {
            return false;
        }
        // A copy is made, so shuffling or moving to the next part changes m_choice and leaves
        // m_lastDrawn as it was drawn.
        m_choice = m_lastDrawn;
    }
    return true;
}

bool TextRun::retype(std::size_t total)
{
    if (!chooseLastDrawn()) {
        return false;
    }
    showChoice(total);
    return true;
}

bool TextRun::nextPart(std::size_t total)
{
    if (isTyping()) {
        return false;
    }
    // With nothing chosen, the poem drawn last continues only if it has a further part under this
    // total.
    if (m_choice.isEmpty() && m_lastDrawn.hasNextPart(total)) {
        m_choice = m_lastDrawn; // the poem drawn last goes on
    }
    if (!m_choice.nextPart(total)) {
        return false;
    }
    showChoice(total);
    return true;
}

bool TextRun::shuffle(std::size_t total)
{
    if (!chooseLastDrawn()) {
        return false;
    }
    m_choice.shuffle(total, m_random);
    showChoice(total);
    return true;
}

void TextRun::showChoice(std::size_t total)
{
    // A new judge is made on every showing, so retyping or moving to the next part starts the
    // figures at zero.
    m_judge.emplace(m_choice.passage(total));
    if (m_view == nullptr) {
        return;
    }
    const PracticeText& text = m_choice.text();
    QString heading = fromStd(text.title);
    QString second = fromStd(text.author);
    const std::size_t parts = m_choice.partCount(total);
    // For part 2 of 3, the second line reads author（第 2/3 段）; a shuffled passage shows （乱序） and no
    // part number.
    if (parts > 1 && !m_choice.isShuffled()) {
        second += QStringLiteral("（第 %1/%2 段）").arg(m_choice.partNumber()).arg(parts);
    }
    if (m_choice.isShuffled()) {
        second += QStringLiteral("（乱序）");
    }
    if (!second.isEmpty()) {
        heading += QStringLiteral("\n") + second.trimmed();
    }
    showPassage(heading, m_choice.passageLineStarts(total));
    showFigures(0);
}

// Only called once m_judge holds a value and m_view is non-null, because both are dereferenced
// without a check; blank and padded lines are trimmed out of the title.
void TextRun::showPassage(const QString& heading, std::vector<std::size_t> lineStarts)
{
    // The heading's lines, as the run's title: "静夜思 · 李白".
    QStringList lines;
    for (const QString& line : heading.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) {
            lines.push_back(line.trimmed());
        }
    }
    m_heading = lines.join(QStringLiteral(" · ")).toStdString();
    m_view->showPassage(heading, &*m_judge, std::move(lineStarts));
}

bool TextRun::prepare(int level, int levelCount, std::size_t total)
{
    if (m_view == nullptr) {
        return false;
    }
    // A chosen text always beats a drawn poem, and it is shown again at `total` with its note.
    if (!m_choice.isEmpty()) {
        m_view->showMessage(m_note);
        showChoice(total);
        return true;
    }
    if (m_poemList && !m_poemList->empty()) {
        // Poem lengths in typed characters are what choosePassage uses to pick one to suit the
        // level.
        std::vector<std::size_t> lengths;
        lengths.reserve(m_poemList->size());
        for (const Poem& poem : *m_poemList) {
            lengths.push_back(poem.typed.size());
        }
        const Poem& poem = (*m_poemList)[choosePassage(lengths, level, levelCount, m_random)];
        // The drawn poem is kept so that 重打, 下一段 and 乱序 can reuse it after the run.
        m_lastDrawn =
            TextChoice(PracticeText{poem.title, poem.author, poem.typed, poem.lineStarts});
        m_judge.emplace(poem.typed);
        m_view->showMessage(QString());
        showPassage(fromStd(poem.title) + QStringLiteral("\n") + fromStd(poem.author),
                    poem.lineStarts);
        showFigures(0);
        return true;
    }
    m_view->showMessage(m_poemsMessage.isEmpty() ? QStringLiteral("正在读取诗词，请稍后再按开始。")
                                                 : m_poemsMessage);
    return false;
}

void TextRun::begin()
{
    if (m_view == nullptr) {
        return; // no typing line: prepare() let no run start
    }
    // The input method takes most keys, and the toolkit hands the window no
    // event for those: they are counted where the system shows them all,
    // else 击键 and 码长 show "—" rather than a figure made from part of them.
    m_countingKeys = m_keyPresses != nullptr && m_judge && m_keyPresses->start();
    // Without counting, the judge is told the keys can't be counted, so its key figures stay empty
    // and are not built from part of the keys.
    if (!m_countingKeys && m_judge) {
        m_judge->keysUncountable();
    }
    m_view->setTyping(true);
    m_view->setFocus(Qt::OtherFocusReason);
}

void TextRun::end()
{
    if (!isTyping()) {
        return;
    }
    // The last keys are collected before stopping, so presses made since the last commit are still
    // counted.
    if (m_countingKeys) {
        countKeys();
        m_keyPresses->stop();
        m_countingKeys = false;
    }
    // Focus is read before setTyping(false), which may move it away.
    const bool hadFocus = m_view->hasFocus();
    m_view->setTyping(false);
    // The key practice takes its keys raw again, in the window itself.
    if (hadFocus && m_view->window() != nullptr) {
        m_view->window()->setFocus(Qt::OtherFocusReason);
    }
}

void TextRun::showFigures(double elapsedSeconds)
{
    if (m_view == nullptr || !m_judge) {
        return;
    }
    // Keys are collected first, so the key rate shown includes presses that have not produced a
    // commit.
    countKeys();
    const TextFigures f = m_judge->figures(elapsedSeconds);
    // The percent sign appears only when there is an accuracy, so an empty figure shows no bare %.
    const QString percent = f.accuracyPercent ? QStringLiteral("%") : QString();
    // The multi-argument arg calls fill %1–%3 and then %8–%9; each single arg fills the lowest
    // placeholder still open, %4 to %7 in order.
    m_view->showFigures(
        QStringLiteral(
            "速度 %1 字/分  正确率 %2%3  错字 %4  漏字 %5  多字 %6  回改 %7  击键 %8  码长 %9")
            .arg(fromStd(figureText(f.charactersPerMinute, 1)),
                 fromStd(figureText(f.accuracyPercent, 1)), percent)
            .arg(f.wrong)
            .arg(f.skipped)
            .arg(f.extra)
            .arg(f.corrections)
            .arg(fromStd(figureText(f.keysPerSecond, 2)),
                 fromStd(figureText(f.keysPerCharacter, 2))));
}

void TextRun::inputMethod(const QString& commit, const QString& preedit)
{
    if (!isTyping() || !m_judge) {
        return;
    }
    // Keys are handed over before the commit is judged, so they count toward the characters this
    // commit adds.
    countKeys();
    m_judge->inputMethod(toU32(commit), toU32(preedit));
}

void TextRun::setLimit(std::size_t limit)
{
    if (m_judge) {
        m_judge->setLimit(limit);
    }
}

bool TextRun::backspace()
{
    // Backspace removes nothing outside a run or without a judge, and returns false then.
    return isTyping() && m_judge && m_judge->backspace();
}

} // namespace kelvane

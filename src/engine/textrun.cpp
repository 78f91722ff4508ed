#include "engine/textrun.h"

#include "chinese/messages.h"
#include "chinese/poems.h"

namespace kelvane {
namespace {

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

void TextRun::countKeys()
{
    if (m_countingKeys && m_judge) {
        m_judge->keyTaken(m_keyPresses->take());
    }
}

void TextRun::styleShown(bool shown)
{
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
    if (!shown) {
        m_imported.clear();
        m_importName.clear();
        m_importNote.clear();
        return;
    }
    m_view->raise();
    if (m_poems != nullptr && !m_poemList && m_poemsMessage.isEmpty()) {
        m_poems->request([this](const PoemsResult& result) { poemsRead(result); });
    }
}

void TextRun::poemsRead(const PoemsResult& result)
{
    m_poemList = result.poems;
    m_poemsMessage = result.message;
    if (m_view != nullptr && !m_poemList && m_imported.empty()) {
        m_view->showMessage(m_poemsMessage);
    }
}

void TextRun::useImported(const QString& name, const QString& text, const QString& message,
                          bool running)
{
    if (m_view != nullptr) {
        m_view->showMessage(message);
    }
    std::u32string typed = typedCharacters(toU32(text));
    if (typed.empty()) {
        return;
    }
    m_imported = std::move(typed);
    m_importName = name;
    m_importNote = message;
    if (m_view != nullptr && !running) {
        m_judge.emplace(m_imported);
        m_view->showPassage(QStringLiteral("导入的文章：") + name, &*m_judge);
    }
}

bool TextRun::prepare(int level, int levelCount)
{
    if (m_view == nullptr) {
        return false;
    }
    QString heading;
    if (!m_imported.empty()) {
        m_judge.emplace(m_imported);
        heading = QStringLiteral("导入的文章：") + m_importName;
        m_view->showMessage(m_importNote);
    } else if (m_poemList && !m_poemList->empty()) {
        std::vector<std::size_t> lengths;
        lengths.reserve(m_poemList->size());
        for (const Poem& poem : *m_poemList) {
            lengths.push_back(poem.typed.size());
        }
        const Poem& poem = (*m_poemList)[choosePassage(lengths, level, levelCount, m_random)];
        m_judge.emplace(poem.typed);
        heading = fromStd(poem.title) + QStringLiteral("\n") + fromStd(poem.author);
        m_view->showMessage(QString());
    } else {
        m_view->showMessage(m_poemsMessage.isEmpty()
                                ? QStringLiteral("正在读取诗词，请稍后再按开始。")
                                : m_poemsMessage);
        return false;
    }
    m_view->showPassage(heading, &*m_judge);
    showFigures(0);
    return true;
}

void TextRun::begin()
{
    // The input method takes most keys, and the toolkit hands the window no
    // event for those: they are counted where the system shows them all,
    // else 击键 and 码长 show "—" rather than a figure made from part of them.
    m_countingKeys = m_keyPresses != nullptr && m_judge && m_keyPresses->start();
    if (!m_countingKeys && m_judge) {
        m_judge->keysUncountable();
    }
    if (m_view != nullptr) {
        m_view->setTyping(true);
        m_view->setFocus(Qt::OtherFocusReason);
    }
}

void TextRun::end()
{
    if (m_countingKeys) {
        countKeys();
        m_keyPresses->stop();
        m_countingKeys = false;
    }
    if (m_view != nullptr && m_view->isTyping()) {
        const bool hadFocus = m_view->hasFocus();
        m_view->setTyping(false);
        // The key practice takes its keys raw again, in the window itself.
        if (hadFocus && m_view->window() != nullptr) {
            m_view->window()->setFocus(Qt::OtherFocusReason);
        }
    }
}

void TextRun::showFigures(double elapsedSeconds)
{
    if (m_view == nullptr || !m_judge) {
        return;
    }
    countKeys();
    const TextFigures f = m_judge->figures(elapsedSeconds);
    const QString percent = f.accuracyPercent ? QStringLiteral("%") : QString();
    m_view->showFigures(QStringLiteral("速度 %1 字/分   正确率 %2%3   回改 %4   击键 %5   码长 %6")
                            .arg(fromStd(figureText(f.charactersPerMinute, 1)),
                                 fromStd(figureText(f.accuracyPercent, 1)), percent)
                            .arg(f.corrections)
                            .arg(fromStd(figureText(f.keysPerSecond, 2)),
                                 fromStd(figureText(f.keysPerCharacter, 2))));
}

void TextRun::inputMethod(const QString& commit, const QString& preedit)
{
    if (!m_judge) {
        return;
    }
    countKeys();
    m_judge->inputMethod(toU32(commit), toU32(preedit));
}

bool TextRun::backspace()
{
    return m_judge && m_judge->backspace();
}

} // namespace kelvane

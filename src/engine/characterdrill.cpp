#include "engine/characterdrill.h"

#include "chinese/editions.h"
#include "chinese/messages.h"
#include "chinese/utf8.h"
#include "chinese/wubicodes.h"
#include "window/windowdescription.h"

namespace kelvane {
namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString CharacterDrill::refusal() const
{
    // No package holds a table of the 98 codes.
    const WubiEdition& edition = wubiEdition(m_x.choices.edition());
    if (!edition.hasCharacterTable) {
        return QString::fromStdString(noCodeTableMessage(kCharacterDrill, edition));
    }
    return m_x.wubi.message;
}

void CharacterDrill::shown(bool shown)
{
    if (shown) {
        m_x.wubi.want();
    }
}

bool CharacterDrill::choicesChanged(bool running)
{
    m_x.wubi.want();
    const QString why = refusal();
    if (!why.isEmpty()) {
        // Never 86 codes shown as 98 codes: a run ends.
        showNote(why, NoteWidth::AcrossPanel);
        return running;
    }
    if (m_shown < 0) {
        showNote(QString());
    }
    return false;
}

void CharacterDrill::dataArrived()
{
    m_cannotGoOn.clear();
    if (m_shown < 0) {
        showNote(refusal(), NoteWidth::AcrossPanel);
    }
}

bool CharacterDrill::prepare()
{
    const QString why = refusal();
    if (!why.isEmpty()) {
        showNote(why, NoteWidth::AcrossPanel);
        return false; // the drill does not start
    }
    m_draw.reset();
    m_cannotGoOn.clear();
    return true;
}

std::span<const WubiCharacter> CharacterDrill::drilled() const
{
    if (!m_x.wubi.table) {
        return {};
    }
    return levelCharacters(*m_x.wubi.table, static_cast<int>(m_x.choices.level()), kLevelItems);
}

const WubiCharacter* CharacterDrill::standing() const
{
    const std::span<const WubiCharacter> all = drilled();
    const auto index = static_cast<std::size_t>(m_shown);
    return m_shown >= 0 && index < all.size() ? &all[index] : nullptr;
}

bool CharacterDrill::next(std::span<const double> weights)
{
    const std::span<const WubiCharacter> all = drilled();
    if (all.empty()) {
        // The countdown outran the read, or the table went meanwhile.
        m_cannotGoOn =
            refusal().isEmpty() ? QString::fromStdString(tableReadingMessage()) : QString();
        return false;
    }
    if (!m_draw || m_drawSize != all.size()) {
        m_draw = std::make_unique<CharacterDraw>(all.size(), m_x.random);
        m_drawSize = all.size();
    }
    const std::size_t index = m_draw->next(weights);
    const WubiCharacter& character = all[index];
    m_shown = static_cast<int>(index);
    m_matcher.emplace(character.codes);
    // The target is the first key of its full code: where a run going on in
    // a key style picks it up.
    m_x.state.targetCode = TargetCode{character.fullCode()[0] - 'a' + 'A'};
    const char32_t glyph = character.character;
    if (m_x.controls.zigen != nullptr) {
        m_x.controls.zigen->setCaption(QString::fromUcs4(&glyph, 1));
    }
    showTyped();
    showNote(QString());
    m_x.report.itemShown(encodeUtf8(glyph));
    return true;
}

void CharacterDrill::showTyped()
{
    if (m_x.controls.bianma != nullptr) {
        m_x.controls.bianma->setCaption(m_matcher ? fromUtf8(m_matcher->typed()) : QString());
    }
}

QString CharacterDrill::missNote(const WubiCharacter& character) const
{
    // Every code, shortest first, marked; each key of the full code with its
    // name and the clause that names it.
    return QString::fromStdString(codeNote(character.codes));
}

Verdict CharacterDrill::key(KeyCode keyCode, int)
{
    const WubiCharacter* character = standing();
    if (character == nullptr || !m_matcher || m_matcher->isFinished()) {
        return Verdict::NotJudged; // the run's last character: the run is ending
    }
    const int code = number(keyCode);
    char key = 0;
    if (code >= 'A' && code <= 'Z') {
        key = static_cast<char>(code);
    } else if (code == ' ') {
        key = ' ';
    } else {
        return Verdict::NotJudged; // no key of a code
    }
    const bool wasMissed = m_matcher->isMissed();
    switch (m_matcher->press(key)) {
    case KeyVerdict::NotALetter:
        return Verdict::NotJudged;
    case KeyVerdict::Right:
        showTyped();
        return Verdict::KeyRight;
    case KeyVerdict::Wrong:
        if (!wasMissed) {
            m_draw->missed(static_cast<std::size_t>(m_shown));
            showNote(missNote(*character));
        }
        return Verdict::KeyWrong;
    case KeyVerdict::Finished:
        break;
    }
    const bool clean = !m_matcher->isMissed();
    const std::string item = encodeUtf8(character->character);
    const std::string typed(m_matcher->typed());
    m_x.report.answerJudged(
        {.item = item, .expected = character->fullCode(), .typed = typed, .right = clean});
    m_shown = -1;
    return clean ? Verdict::Hit : Verdict::DoneAfterMiss;
}

Drill::Abandoned CharacterDrill::abandon()
{
    const WubiCharacter* character = standing();
    Abandoned abandoned = Abandoned::Pending;
    if (character != nullptr && m_matcher && !m_matcher->isFinished()) {
        if (m_matcher->abandon()) {
            // Begun and left unfinished: a miss, as the panel counted it.
            const std::string item = encodeUtf8(character->character);
            const std::string typed(m_matcher->typed());
            m_x.report.answerJudged(
                {.item = item, .expected = character->fullCode(), .typed = typed, .right = false});
            abandoned = Abandoned::Missed;
        } else {
            abandoned = Abandoned::Unanswered;
        }
    }
    m_shown = -1;
    m_matcher.reset();
    return abandoned;
}

void CharacterDrill::clear()
{
    m_shown = -1;
    m_matcher.reset();
    if (m_x.controls.zigen != nullptr) {
        m_x.controls.zigen->setCaption(QString());
    }
    showTyped();
    // A missed code's note goes; why the drill cannot start stays.
    const QString why = refusal();
    showNote(why.isEmpty() ? m_cannotGoOn : why, NoteWidth::AcrossPanel);
}

void CharacterDrill::showNote(const QString& text, NoteWidth width)
{
    Label* note = m_x.controls.shuoming;
    if (note == nullptr) {
        return;
    }
    // Only a line that says why the drill cannot start runs across the
    // panel, where no character stands; any other note, and the empty one,
    // keeps beside the character, whose place it would cover.
    const bool across = width == NoteWidth::AcrossPanel && !text.isEmpty();
    const int pixels = twipsToPixels(across ? 7035 : 2700);
    if (note->width() != pixels) {
        note->resize(pixels, note->height());
    }
    if (note->text() != text) {
        note->setCaption(text);
    }
}

std::vector<std::string> CharacterDrill::items() const
{
    std::vector<std::string> items;
    for (const WubiCharacter& character : drilled()) {
        items.push_back(encodeUtf8(character.character));
    }
    return items;
}

} // namespace kelvane

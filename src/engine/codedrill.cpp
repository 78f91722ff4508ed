#include "engine/codedrill.h"

#include "chinese/editions.h"
#include "chinese/messages.h"
#include "chinese/utf8.h"
#include "window/windowdescription.h"

namespace kelvane {
namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The item and typed labels' width where the key practice lays them out,
// and the note's beside them or across the panel.
constexpr int kItemWidthTwips = 1500;
constexpr int kNoteBesideTwips = 2700;
constexpr int kNoteAcrossTwips = 7035;

} // namespace

const CodeDrills* CodeDrill::drills() const
{
    return m_x.wubi.codeDrills.get();
}

QString CodeDrill::refusal() const
{
    // No package holds a table of the 98 codes.
    const WubiEdition& edition = wubiEdition(m_x.choices.edition());
    if (!edition.hasCharacterTable) {
        const std::string_view name = kind() == DrillKind::Phrases ? kPhraseDrill : kShortCodeDrill;
        return QString::fromStdString(noCodeTableMessage(name, edition));
    }
    return m_x.wubi.message;
}

int CodeDrill::itemWidthTwips() const
{
    return kItemWidthTwips;
}

void CodeDrill::shown(bool shown)
{
    // The item and what is typed under it may need more room than a
    // character; given back when another style is chosen.
    const int pixels = twipsToPixels(shown ? itemWidthTwips() : kItemWidthTwips);
    for (Label* label : {m_x.controls.zigen, m_x.controls.bianma}) {
        if (label != nullptr && label->width() != pixels) {
            label->resize(pixels, label->height());
        }
    }
    if (shown) {
        m_x.wubi.want();
    }
}

bool CodeDrill::choicesChanged(bool running)
{
    m_x.wubi.want();
    const QString why = refusal();
    if (!why.isEmpty()) {
        showNote(why, NoteWidth::AcrossPanel);
        return running;
    }
    if (m_shown < 0) {
        showNote(QString());
    }
    return false;
}

void CodeDrill::dataArrived()
{
    m_cannotGoOn.clear();
    if (m_shown < 0) {
        showNote(refusal(), NoteWidth::AcrossPanel);
    }
}

bool CodeDrill::prepare()
{
    const QString why = refusal();
    if (!why.isEmpty()) {
        showNote(why, NoteWidth::AcrossPanel);
        return false;
    }
    m_draw.reset();
    m_cannotGoOn.clear();
    return true;
}

std::size_t CodeDrill::levelCount() const
{
    const CodeDrills* data = drills();
    return data == nullptr ? 0 : itemCount(*data);
}

bool CodeDrill::next(std::span<const double> weights)
{
    const CodeDrills* data = drills();
    const std::size_t count = levelCount();
    if (data == nullptr || count == 0) {
        // The countdown outran the read, or the table went meanwhile.
        m_cannotGoOn =
            refusal().isEmpty() ? QString::fromStdString(tableReadingMessage()) : QString();
        return false;
    }
    if (!m_draw || m_drawSize != count) {
        m_draw = std::make_unique<CharacterDraw>(count, m_x.random);
        m_drawSize = count;
    }
    const std::size_t index = m_draw->next(weights);
    m_shown = static_cast<int>(index);
    m_codes = itemCodes(*data, index);
    m_matcher.emplace(m_codes, confirm());
    // The target is the first key of its code: where a run going on in a key
    // style picks it up.
    m_x.state.targetCode = TargetCode{m_codes.front()[0] - 'a' + 'A'};
    const std::string text = itemText(*data, index);
    showItem(fromUtf8(text));
    showTyped();
    showNote(QString());
    m_x.report.itemShown(text);
    return true;
}

void CodeDrill::showItem(const QString& text)
{
    if (m_x.controls.zigen != nullptr) {
        m_x.controls.zigen->setCaption(text);
    }
}

void CodeDrill::showTyped()
{
    if (m_x.controls.bianma != nullptr) {
        m_x.controls.bianma->setCaption(m_matcher ? fromUtf8(m_matcher->typed()) : QString());
    }
}

std::string CodeDrill::shownItem() const
{
    const CodeDrills* data = drills();
    if (data == nullptr || m_shown < 0 || static_cast<std::size_t>(m_shown) >= levelCount()) {
        return {};
    }
    return itemText(*data, static_cast<std::size_t>(m_shown));
}

Verdict CodeDrill::key(KeyCode keyCode, int)
{
    const CodeDrills* data = drills();
    if (data == nullptr || m_shown < 0 || !m_matcher || m_matcher->isFinished()) {
        return Verdict::NotJudged; // the run's last item: the run is ending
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
    const auto index = static_cast<std::size_t>(m_shown);
    const bool wasMissed = m_matcher->isMissed();
    switch (m_matcher->press(key)) {
    case KeyVerdict::NotALetter:
        return Verdict::NotJudged;
    case KeyVerdict::Right:
        showTyped();
        return Verdict::KeyRight;
    case KeyVerdict::Wrong:
        if (!wasMissed) {
            m_draw->missed(index);
            showNote(fromUtf8(missNote(*data, index)));
        }
        return Verdict::KeyWrong;
    case KeyVerdict::Finished:
        break;
    }
    const bool clean = !m_matcher->isMissed();
    const std::string typed(m_matcher->typed());
    m_x.report.answerJudged({.item = itemText(*data, index),
                             .expected = m_codes.front(),
                             .typed = typed,
                             .right = clean});
    m_shown = -1;
    return clean ? Verdict::Hit : Verdict::DoneAfterMiss;
}

Drill::Abandoned CodeDrill::abandon()
{
    Abandoned abandoned = Abandoned::Pending;
    const CodeDrills* data = drills();
    if (data != nullptr && m_shown >= 0 && m_matcher && !m_matcher->isFinished()) {
        if (m_matcher->abandon()) {
            // Begun and left unfinished: a miss, as the panel counted it.
            const std::string typed(m_matcher->typed());
            m_x.report.answerJudged({.item = itemText(*data, static_cast<std::size_t>(m_shown)),
                                     .expected = m_codes.front(),
                                     .typed = typed,
                                     .right = false});
            abandoned = Abandoned::Missed;
        } else {
            abandoned = Abandoned::Unanswered;
        }
    }
    m_shown = -1;
    m_matcher.reset();
    return abandoned;
}

void CodeDrill::clear()
{
    m_shown = -1;
    m_matcher.reset();
    showItem(QString());
    showTyped();
    const QString why = refusal();
    showNote(why.isEmpty() ? m_cannotGoOn : why, NoteWidth::AcrossPanel);
}

void CodeDrill::showNote(const QString& text, NoteWidth width)
{
    Label* note = m_x.controls.shuoming;
    if (note == nullptr) {
        return;
    }
    // Only a line that says why the drill cannot start runs across the
    // panel, where no item stands.
    const bool across = width == NoteWidth::AcrossPanel && !text.isEmpty();
    const int pixels = twipsToPixels(across ? kNoteAcrossTwips : kNoteBesideTwips);
    if (note->width() != pixels) {
        note->resize(pixels, note->height());
    }
    if (note->text() != text) {
        note->setCaption(text);
    }
}

std::vector<std::string> CodeDrill::items() const
{
    std::vector<std::string> items;
    const CodeDrills* data = drills();
    if (data == nullptr) {
        return items;
    }
    const std::size_t count = itemCount(*data);
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back(itemText(*data, i));
    }
    return items;
}

int CodeDrill::level() const
{
    return static_cast<int>(m_x.choices.level());
}

std::span<const ShortCodeCharacter> ShortCodeDrill::levelItems(const CodeDrills& drills) const
{
    return shortCodeLevel(drills, level(), kLevelItems);
}

std::size_t ShortCodeDrill::itemCount(const CodeDrills& drills) const
{
    return levelItems(drills).size();
}

std::string ShortCodeDrill::itemText(const CodeDrills& drills, std::size_t index) const
{
    return encodeUtf8(levelItems(drills)[index].character);
}

std::vector<std::string> ShortCodeDrill::itemCodes(const CodeDrills& drills,
                                                   std::size_t index) const
{
    // Only the short code: the drill teaches it.
    return {levelItems(drills)[index].shortCode};
}

std::string ShortCodeDrill::missNote(const CodeDrills& drills, std::size_t index) const
{
    return codeNote(levelItems(drills)[index].codes);
}

std::span<const DrillPhrase> PhraseDrill::levelItems(const CodeDrills& drills) const
{
    return phraseLevel(drills, level());
}

std::size_t PhraseDrill::itemCount(const CodeDrills& drills) const
{
    return levelItems(drills).size();
}

std::string PhraseDrill::itemText(const CodeDrills& drills, std::size_t index) const
{
    return levelItems(drills)[index].text;
}

std::vector<std::string> PhraseDrill::itemCodes(const CodeDrills& drills, std::size_t index) const
{
    return levelItems(drills)[index].codes;
}

std::string PhraseDrill::missNote(const CodeDrills& drills, std::size_t index) const
{
    const DrillPhrase& phrase = levelItems(drills)[index];
    return phraseNote(phrase.codes.front(), phrase.characters, phrase.fullCodes);
}

} // namespace kelvane

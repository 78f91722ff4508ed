#include "engine/codedrill.h"

#include "chinese/codedrills.h"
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

// The item and typed labels' width where the key practice lays them out
// (the character drill's), and the note's beside them or across the panel.
constexpr int kItemWidthTwips = 1500;
constexpr int kNoteBesideTwips = 2700;
constexpr int kNoteAcrossTwips = 7035;

} // namespace

QString CodeDrill::refusal() const
{
    // No package holds a table of the 98 codes.
    const WubiEdition& edition = wubiEdition(m_x.choices.edition());
    if (!edition.hasCharacterTable) {
        return QString::fromStdString(noCodeTableMessage(m_row.name, edition));
    }
    return m_x.wubi.message;
}

void CodeDrill::shown(bool shown)
{
    // The item and what is typed under it may need more room than a
    // character; given back when another style is chosen.
    const int pixels = twipsToPixels(shown ? m_row.itemWidthTwips : kItemWidthTwips);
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
        // Never 86 codes shown as 98 codes: a run ends.
        showNote(why, NoteWidth::AcrossPanel);
        return running;
    }
    if (!m_shown) {
        showNote(QString());
    }
    return false;
}

void CodeDrill::dataArrived()
{
    m_cannotGoOn.clear();
    if (!m_shown) {
        showNote(refusal(), NoteWidth::AcrossPanel);
    }
}

bool CodeDrill::prepare()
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

int CodeDrill::level() const
{
    return static_cast<int>(m_x.choices.level());
}

std::size_t CodeDrill::levelCount() const
{
    return m_row.count(m_x.wubi, level());
}

bool CodeDrill::next(std::span<const double> weights)
{
    const std::size_t count = levelCount();
    if (count == 0) {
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
    const CodeItem item = m_row.item(m_x.wubi, level(), index);
    m_shown = index;
    m_text = item.text;
    m_expected = item.expected;
    m_matcher.emplace(std::vector<std::string>(item.codes.begin(), item.codes.end()),
                      m_row.confirm);
    // The target is the first key of its code: where a run going on in a key
    // style picks it up.
    m_x.state.targetCode = TargetCode{m_expected[0] - 'a' + 'A'};
    showItem(fromUtf8(m_text));
    showTyped();
    showNote(QString());
    m_x.report.itemShown(m_text);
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

void CodeDrill::answered(bool right)
{
    m_x.report.answerJudged({.item = m_text,
                             .expected = m_expected,
                             .typed = std::string(m_matcher->typed()),
                             .right = right});
}

Verdict CodeDrill::key(KeyCode keyCode, int)
{
    if (!m_shown || !m_matcher || m_matcher->isFinished()) {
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
    const std::size_t index = *m_shown;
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
            // The table read again meanwhile may hold fewer items.
            if (index < levelCount()) {
                showNote(fromUtf8(m_row.missNote(m_x.wubi, level(), index)));
            }
        }
        return Verdict::KeyWrong;
    case KeyVerdict::Finished:
        break;
    }
    const bool clean = !m_matcher->isMissed();
    answered(clean);
    m_shown.reset();
    return clean ? Verdict::Hit : Verdict::DoneAfterMiss;
}

Drill::Abandoned CodeDrill::abandon()
{
    Abandoned abandoned = Abandoned::Pending;
    if (m_shown && m_matcher && !m_matcher->isFinished()) {
        if (m_matcher->abandon()) {
            // Begun and left unfinished: a miss, as the panel counted it.
            answered(false);
            abandoned = Abandoned::Missed;
        } else {
            abandoned = Abandoned::Unanswered;
        }
    }
    m_shown.reset();
    m_matcher.reset();
    return abandoned;
}

void CodeDrill::clear()
{
    m_shown.reset();
    m_matcher.reset();
    showItem(QString());
    showTyped();
    // A missed code's note goes; why the drill cannot start stays.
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
    // panel, where no item stands; any other note, and the empty one, keeps
    // beside the item, whose place it would cover.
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
    const std::size_t count = levelCount();
    std::vector<std::string> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back(m_row.item(m_x.wubi, level(), i).text);
    }
    return items;
}

namespace {

std::span<const ShortCodeCharacter> shortCodesOf(const WubiSource& wubi, int level)
{
    return wubi.codeDrills ? shortCodeLevel(*wubi.codeDrills, level, kLevelItems)
                           : std::span<const ShortCodeCharacter>();
}

std::span<const DrillPhrase> phrasesOf(const WubiSource& wubi, int level)
{
    return wubi.codeDrills ? phraseLevel(*wubi.codeDrills, level) : std::span<const DrillPhrase>();
}

// Typed by the short code only, then Space: the drill teaches it; the note
// shows every code of the character.
const CodeDrillRow kShortCodes{
    .kind = DrillKind::ShortCodes,
    .name = kShortCodeDrill,
    .confirm = CodeMatcher::Confirm::BySpace,
    .count = [](const WubiSource& wubi, int level) { return shortCodesOf(wubi, level).size(); },
    .item =
        [](const WubiSource& wubi, int level, std::size_t index) {
            const ShortCodeCharacter& character = shortCodesOf(wubi, level)[index];
            return CodeItem{.text = encodeUtf8(character.character),
                            .codes = {&character.shortCode, 1},
                            .expected = character.shortCode};
        },
    .missNote = [](const WubiSource& wubi, int level,
                   std::size_t index) { return codeNote(shortCodesOf(wubi, level)[index].codes); },
};

// Room for four characters beside the note.
const CodeDrillRow kPhrases{
    .kind = DrillKind::Phrases,
    .name = kPhraseDrill,
    .itemWidthTwips = 4200,
    .count = [](const WubiSource& wubi, int level) { return phrasesOf(wubi, level).size(); },
    .item =
        [](const WubiSource& wubi, int level, std::size_t index) {
            const DrillPhrase& phrase = phrasesOf(wubi, level)[index];
            return CodeItem{
                .text = phrase.text, .codes = phrase.codes, .expected = phrase.codes.front()};
        },
    .missNote =
        [](const WubiSource& wubi, int level, std::size_t index) {
            const DrillPhrase& phrase = phrasesOf(wubi, level)[index];
            return phraseNote(phrase.codes.front(), phrase.characters, phrase.fullCodes);
        },
};

} // namespace

ShortCodeDrill::ShortCodeDrill(const DrillContext& context) : CodeDrill(context, kShortCodes) {}

PhraseDrill::PhraseDrill(const DrillContext& context) : CodeDrill(context, kPhrases) {}

} // namespace kelvane

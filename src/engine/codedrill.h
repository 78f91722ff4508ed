#pragma once
// The Wubi code drills (五笔单字练习, 五笔简码练习, 五笔词组练习): an item of
// the level (a character, a phrase) drawn from the Wubi table and shown
// large in place of the hint line; its code is typed as plain keys and
// judged key by key, the letters typed so far shown under it. Nothing
// blinks; a miss shows the codes and how they are made beside it and brings
// the item back soon (docs/chinese-practice.md).

#include "chinese/codematcher.h"
#include "engine/drill.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// One item of a code drill's level, as its table holds it.
struct CodeItem {
    std::string text;                   // shown, and recorded (UTF-8)
    std::span<const std::string> codes; // the codes that finish it
    std::string_view expected; // the code recorded as the answer; its first key is the target
};

// What sets one code drill apart from the others: a row each.
struct CodeDrillRow {
    DrillKind kind{};
    std::string_view name; // in the line that says why it cannot start
    CodeMatcher::Confirm confirm = CodeMatcher::Confirm::WhereItEnds;
    int itemWidthTwips = 1500; // the item label's width while it shows
    // The level's items in the table that has come (none before it has):
    // how many, one of them, and the note after a miss of it (UTF-8).
    std::size_t (*count)(const WubiSource& wubi, int level) = nullptr;
    CodeItem (*item)(const WubiSource& wubi, int level, std::size_t index) = nullptr;
    std::string (*missNote)(const WubiSource& wubi, int level, std::size_t index) = nullptr;
};

class CodeDrill : public Drill {
public:
    CodeDrill(const DrillContext& context, const CodeDrillRow& row) : m_x(context), m_row(row) {}

    DrillKind kind() const override { return m_row.kind; }
    DrillLabels labels() const override { return {.item = true, .code = true}; }
    void shown(bool shown) override;
    bool choicesChanged(bool running) override;
    void dataArrived() override;
    bool prepare() override;
    bool next(std::span<const double> weights) override;
    Verdict key(KeyCode keyCode, int modifiers) override;
    bool isTargetKeyShown() const override { return false; }
    Abandoned abandon() override;
    void clear() override;
    bool hasItems() const override { return true; }
    std::vector<std::string> items() const override;

    // Why the drill cannot start now; empty when it can (or its data is
    // still being read).
    QString refusal() const;
    // The item shown (UTF-8), empty when none stands; the code it is
    // recorded against, and its code typed.
    std::string shownItem() const { return m_shown ? m_text : std::string(); }
    std::string_view shownCode() const { return m_shown ? m_expected : std::string_view(); }
    std::string_view typedCode() const
    {
        return m_matcher ? m_matcher->typed() : std::string_view();
    }

private:
    int level() const;
    std::size_t levelCount() const;
    enum class NoteWidth { AcrossPanel, BesideItem };
    void showNote(const QString& text, NoteWidth width = NoteWidth::BesideItem);
    void showTyped();
    void showItem(const QString& text);
    // Reports the item shown as answered, right or not.
    void answered(bool right);

    DrillContext m_x;
    const CodeDrillRow& m_row;
    std::unique_ptr<CharacterDraw> m_draw;
    std::size_t m_drawSize = 0;
    // The item shown (an index into the level's items) and, kept while it
    // stands, what it is recorded as: the table may be read again meanwhile.
    std::optional<std::size_t> m_shown;
    std::string m_text;
    std::string m_expected;
    std::optional<CodeMatcher> m_matcher;
    QString m_cannotGoOn; // why the last run could not draw an item
};

// 五笔简码练习: the 一级简码 characters by zone at levels 1–5, then the
// 二级简码 characters by frequency; typed by the short code, then Space.
class ShortCodeDrill final : public CodeDrill {
public:
    static constexpr DrillKind kKind = DrillKind::ShortCodes;
    explicit ShortCodeDrill(const DrillContext& context);
};

// 五笔词组练习: the table's phrases of the level's length, most frequent
// first; typed by the phrase's code.
class PhraseDrill final : public CodeDrill {
public:
    static constexpr DrillKind kKind = DrillKind::Phrases;
    explicit PhraseDrill(const DrillContext& context);
};

} // namespace kelvane

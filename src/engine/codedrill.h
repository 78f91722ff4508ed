#pragma once
// 五笔简码练习 and 五笔词组练习: an item of the level (a character, a phrase)
// drawn from the Wubi table's own codes and shown large in place of the
// hint line; its code is typed as plain keys and judged key by key, the
// letters typed so far shown under it. Nothing blinks; a miss shows the
// codes and how they are made beside it and brings the item back soon
// (docs/chinese-practice.md).

#include "chinese/codedrills.h"
#include "chinese/codematcher.h"
#include "engine/drill.h"

#include <optional>
#include <string>

namespace kelvane {

// What the two drills share; each says what its level holds and how its
// items are typed and taught.
class CodeDrill : public Drill {
public:
    explicit CodeDrill(const DrillContext& context) : m_x(context) {}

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
    // The item shown (UTF-8), empty when none stands; and its code typed.
    std::string shownItem() const;
    std::string_view typedCode() const
    {
        return m_matcher ? m_matcher->typed() : std::string_view();
    }

protected:
    // The level's items, from the drills' data.
    virtual std::size_t itemCount(const CodeDrills& drills) const = 0;
    // Item `index` of the level: its text, the codes that finish it.
    virtual std::string itemText(const CodeDrills& drills, std::size_t index) const = 0;
    virtual std::vector<std::string> itemCodes(const CodeDrills& drills,
                                               std::size_t index) const = 0;
    virtual CodeMatcher::Confirm confirm() const = 0;
    // The note after a miss, UTF-8.
    virtual std::string missNote(const CodeDrills& drills, std::size_t index) const = 0;
    // The item label's width while the drill shows, in twips.
    virtual int itemWidthTwips() const;
    // The level chosen, 1..20.
    int level() const;

private:
    const CodeDrills* drills() const;
    std::size_t levelCount() const;
    enum class NoteWidth { AcrossPanel, BesideItem };
    void showNote(const QString& text, NoteWidth width = NoteWidth::BesideItem);
    void showTyped();
    void showItem(const QString& text);

    DrillContext m_x;
    std::unique_ptr<CharacterDraw> m_draw;
    std::size_t m_drawSize = 0;
    int m_shown = -1; // an index into the level's items; -1: none stands
    std::optional<CodeMatcher> m_matcher;
    std::vector<std::string> m_codes; // of the item shown
    QString m_cannotGoOn;
};

// 五笔简码练习: the 一级简码 characters by zone at levels 1–5, then the
// 二级简码 characters by frequency; typed by the short code, then Space.
class ShortCodeDrill final : public CodeDrill {
public:
    using CodeDrill::CodeDrill;
    static constexpr DrillKind kKind = DrillKind::ShortCodes;
    DrillKind kind() const override { return kKind; }

protected:
    std::size_t itemCount(const CodeDrills& drills) const override;
    std::string itemText(const CodeDrills& drills, std::size_t index) const override;
    std::vector<std::string> itemCodes(const CodeDrills& drills, std::size_t index) const override;
    CodeMatcher::Confirm confirm() const override { return CodeMatcher::Confirm::BySpace; }
    std::string missNote(const CodeDrills& drills, std::size_t index) const override;

private:
    std::span<const ShortCodeCharacter> levelItems(const CodeDrills& drills) const;
};

// 五笔词组练习: the table's phrases of the level's length, most frequent
// first; typed by the phrase's code.
class PhraseDrill final : public CodeDrill {
public:
    using CodeDrill::CodeDrill;
    static constexpr DrillKind kKind = DrillKind::Phrases;
    DrillKind kind() const override { return kKind; }

protected:
    std::size_t itemCount(const CodeDrills& drills) const override;
    std::string itemText(const CodeDrills& drills, std::size_t index) const override;
    std::vector<std::string> itemCodes(const CodeDrills& drills, std::size_t index) const override;
    CodeMatcher::Confirm confirm() const override { return CodeMatcher::Confirm::WhereItEnds; }
    std::string missNote(const CodeDrills& drills, std::size_t index) const override;
    // Room for four characters beside the note.
    int itemWidthTwips() const override { return 4200; }

private:
    std::span<const DrillPhrase> levelItems(const CodeDrills& drills) const;
};

} // namespace kelvane

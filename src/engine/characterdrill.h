#pragma once
// 五笔单字练习: a character of the level drawn from the Wubi table, shown
// large in place of the hint line; its code is typed as plain keys and
// judged key by key, the letters typed so far shown under it. Nothing
// blinks; a miss shows the code with its keys' rhymes beside it and brings
// the character back soon (docs/chinese-practice.md).

#include "chinese/codematcher.h"
#include "engine/drill.h"

#include <optional>

namespace kelvane {

class CharacterDrill final : public Drill {
public:
    explicit CharacterDrill(const DrillContext& context) : m_x(context) {}

    static constexpr DrillKind kKind = DrillKind::Characters;
    DrillKind kind() const override { return kKind; }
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

    // Why the drill cannot start now; empty when it can (or its table is
    // still being read).
    QString refusal() const;
    // Whether the code table has come.
    bool hasTable() const { return m_x.wubi.table != nullptr; }
    // The character shown, null when none stands; and its code typed.
    const WubiCharacter* shownCharacter() const { return standing(); }
    std::string_view typedCode() const
    {
        return m_matcher ? m_matcher->typed() : std::string_view();
    }

private:
    std::span<const WubiCharacter> drilled() const;
    const WubiCharacter* standing() const;
    // The note: a refusal across the panel, over the empty character; a
    // missed code's rhymes beside the character, never over it.
    enum class NoteWidth { AcrossPanel, BesideCharacter };
    void showNote(const QString& text, NoteWidth width = NoteWidth::BesideCharacter);
    void showTyped();
    QString missNote(const WubiCharacter& character) const;

    DrillContext m_x;
    std::unique_ptr<CharacterDraw> m_draw;
    std::size_t m_drawSize = 0;
    // The character shown (an index into its level's characters; -1: none
    // stands) and its code as typed.
    int m_shown = -1;
    std::optional<CodeMatcher> m_matcher;
    QString m_cannotGoOn; // why the last run could not draw a character
};

} // namespace kelvane

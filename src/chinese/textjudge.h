#pragma once
// The text drill's rules: a passage typed through the input method, judged
// from what the input method commits. What is committed is aligned with the
// passage the way diff tools align two texts (fewest edits), so a character
// left out, one too many or a wrong one costs one each and what follows
// stays right. The preedit (the code being composed) is only held for
// showing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// A character of the passage: not reached yet, typed right, typed wrong
// (错字), or passed over (漏字).
enum class CharacterState : std::uint8_t { Untyped, Right, Wrong, Skipped };
// A committed character: right, in place of another (错字), or one the
// passage does not have there (多字).
enum class TypedState : std::uint8_t { Right, Wrong, Extra };

struct WrongCharacter {
    std::size_t position;
    char32_t expected;
    char32_t typed;
    friend bool operator==(const WrongCharacter&, const WrongCharacter&) = default;
};

// The figures of a run so far. A figure that cannot be known is nullopt and
// shows as "—": accuracy before a character is typed, speed before time has
// passed, keys per second and keys per character where the keys the input
// method takes could not all be counted.
struct TextFigures {
    int count = 0;       // characters of the passage passed: right, wrong, skipped
    int hits = 0;        // of them right
    int wrong = 0;       // 错字
    int skipped = 0;     // 漏字
    int extra = 0;       // 多字
    int corrections = 0; // 回改: characters removed with Backspace
    std::optional<double> accuracyPercent;     // 正确率: hits / (count + extra)
    std::optional<double> charactersPerMinute; // 速度, right characters
    std::optional<double> keysPerSecond;       // 击键
    std::optional<double> keysPerCharacter;    // 码长, per character committed
};

class TextJudge {
public:
    explicit TextJudge(std::u32string passage);

    // The run goes no further than `limit` characters of the passage (字符总数).
    void setLimit(std::size_t limit) { m_limit = limit; }

    // What the input method sent: its commit is judged, its preedit only
    // kept for showing. Once the passage (or the limit) is reached, the rest
    // of a commit is dropped and counted: the run ends there.
    void inputMethod(std::u32string_view commit, std::u32string_view preedit);
    // Backspace reaching the drill (the input method holds no preedit):
    // removes the last committed character, a 回改, and aligns again. False,
    // and nothing counted, when nothing is committed.
    bool backspace();
    // A key the input method took (composing, choosing, committing).
    void keyTaken(int keys = 1) { m_keys += keys; }
    // Some keys went by uncounted (the input method could not be watched,
    // or was switched off): 击键 and 码长 show "—" for the rest of the run.
    void keysUncountable() { m_keysCountable = false; }

    const std::u32string& passage() const { return m_passage; }
    std::u32string_view preedit() const { return m_preedit; }
    std::u32string_view typed() const { return m_typed; }
    // How far the passage is typed: the next character to type is
    // passage()[position()].
    std::size_t position() const { return m_states.size(); }
    // Where the run ends: the passage's end, or the limit before it.
    std::size_t end() const { return std::min(m_limit, m_passage.size()); }
    bool isFinished() const { return position() >= end(); }
    int droppedPastEnd() const { return m_dropped; }
    // How many characters had been committed when the passage's character
    // `position` (not beyond position()) was reached.
    std::size_t typedBefore(std::size_t position) const;

    CharacterState state(std::size_t position) const;
    TypedState typedState(std::size_t index) const;
    std::vector<WrongCharacter> wrongCharacters() const;
    TextFigures figures(double elapsedSeconds) const;

    // The alignment looks this many committed characters back (and as far
    // ahead in the passage beyond them): a run of left-out or extra
    // characters up to this long is seen as such.
    static constexpr std::size_t kWindow = 64;

private:
    enum class Step : std::uint8_t { Match, Substitute, Skip, Extra };
    void push(Step step);
    void pop();
    // Aligns the committed characters not yet aligned, and those of the
    // last kWindow aligned again.
    void align();

    std::u32string m_passage;
    std::u32string m_typed;
    std::u32string m_preedit;
    std::size_t m_limit = SIZE_MAX;
    // The alignment, in order, and what it makes of each side.
    std::vector<Step> m_steps;
    std::vector<CharacterState> m_states;    // per passage character reached
    std::vector<TypedState> m_typedStates;   // per committed character aligned
    std::vector<std::uint32_t> m_typedCount; // per passage character reached: commits before it
    std::size_t m_lastEdit = 0;              // steps up to the last that was no Match
    int m_hits = 0;
    int m_wrong = 0;
    int m_skipped = 0;
    int m_extra = 0;
    int m_corrections = 0;
    int m_dropped = 0;
    long long m_keys = 0;
    bool m_keysCountable = true;
    std::vector<int> m_cost; // the alignment's table, kept for the next commit
};

// A figure as the panel shows it: `decimals` places, or "—" when unknown.
std::string figureText(std::optional<double> value, int decimals);

// What is typed of a text, and where its own lines begin.
struct TypedText {
    std::u32string characters;
    std::vector<std::size_t> lineStarts; // indices into characters; 0 first when not empty
};

// The characters to type of a text: white space (spaces, tabs, line breaks,
// the ideographic space) is layout, which no input method commits between
// Chinese characters, except between two Latin words (or a Latin word and
// its punctuation), where one space is typed. Each line of the text that
// has something to type begins a line.
TypedText typedText(std::u32string_view text);
std::u32string typedCharacters(std::u32string_view text);

} // namespace kelvane

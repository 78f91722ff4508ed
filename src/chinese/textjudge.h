#pragma once
// The text drill's rules: a passage typed through the input method, judged
// from what the input method commits, character by character. The preedit
// (the code being composed) is only held for showing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

enum class CharacterState { Untyped, Right, Wrong };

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
    int count = 0;                             // characters typed, standing in the passage
    int hits = 0;                              // of them right
    int corrections = 0;                       // 回改: characters removed with Backspace
    std::optional<double> accuracyPercent;     // 正确率
    std::optional<double> charactersPerMinute; // 速度, right characters
    std::optional<double> keysPerSecond;       // 击键
    std::optional<double> keysPerCharacter;    // 码长
};

class TextJudge {
public:
    explicit TextJudge(std::u32string passage);

    // What the input method sent: its commit is judged, its preedit only
    // kept for showing. A commit of several characters is judged one by
    // one; what goes past the end of the passage is dropped (and counted)
    // and ends the passage, never the run.
    void inputMethod(std::u32string_view commit, std::u32string_view preedit);
    // Backspace reaching the drill (the input method holds no preedit):
    // removes the last committed character, a 回改. False, and nothing
    // counted, when nothing is committed.
    bool backspace();
    // A key the input method took (composing, choosing, committing).
    void keyTaken(int keys = 1) { m_keys += keys; }
    // Some keys went by uncounted (the input method could not be watched,
    // or was switched off): 击键 and 码长 show "—" for the rest of the run.
    void keysUncountable() { m_keysCountable = false; }

    const std::u32string& passage() const { return m_passage; }
    std::u32string_view preedit() const { return m_preedit; }
    std::u32string_view typed() const { return m_typed; }
    std::size_t position() const { return m_typed.size(); }
    bool isFinished() const { return m_typed.size() == m_passage.size(); }
    int droppedPastEnd() const { return m_dropped; }

    CharacterState state(std::size_t position) const;
    std::vector<WrongCharacter> wrongCharacters() const;
    TextFigures figures(double elapsedSeconds) const;

private:
    std::u32string m_passage;
    std::u32string m_typed;
    std::u32string m_preedit;
    int m_hits = 0;
    int m_corrections = 0;
    int m_dropped = 0;
    long long m_keys = 0;
    bool m_keysCountable = true;
};

// A figure as the panel shows it: `decimals` places, or "—" when unknown.
std::string figureText(std::optional<double> value, int decimals);

// The characters to type of a text: every character but white space
// (spaces, tabs, line breaks, the ideographic space), which no input method
// commits between Chinese characters.
std::u32string typedCharacters(std::u32string_view text);

} // namespace kelvane

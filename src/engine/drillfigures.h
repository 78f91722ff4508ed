#pragma once
// The figures a drill ends its run with, one type from the drill that judges
// to the history that keeps them: per radical or character shown (五笔字根练习,
// 五笔单字练习), and the text drill's own figures with the characters typed
// wrong (中文文章练习). The rules read from them (weakness, draw weights) are
// in history/drillfigures.h.

#include "chinese/textjudge.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// One radical or character in one run (or summed over runs).
struct ItemFigures {
    std::string item;          // the radical or character, UTF-8
    long long shown = 0;       // times drawn
    long long right = 0;       // right answers: the radical's key, a code typed without a miss
    long long wrong = 0;       // wrong answers: wrong keys on a radical, codes missed
    long long answerMsSum = 0; // over the right answers, from being drawn to the answer
    long long answerCount = 0;

    bool operator==(const ItemFigures&) const = default;
};

// A character typed in place of another in a text run, and how often.
struct WrongCharacterCount {
    std::string expected; // UTF-8, one character each
    std::string typed;
    long long times = 0;

    bool operator==(const WrongCharacterCount&) const = default;
};

// The text drill's figures at the end of a run. A figure that could not be
// known is none (击键 and 码长 when the input method's keys went uncounted).
struct TextRunFigures {
    std::optional<double> speed;            // 速度, right characters a minute
    std::optional<double> accuracy;         // 正确率, percent
    std::optional<double> keysPerSecond;    // 击键
    std::optional<double> keysPerCharacter; // 码长
    long long corrections = 0;              // 回改
    long long typed = 0;                    // characters typed and standing
    long long right = 0;
    std::vector<WrongCharacterCount> wrongCharacters; // by expected, then typed
    std::string title; // the text's title as the drill shows it, UTF-8; empty when none

    bool operator==(const TextRunFigures&) const = default;
};

// What one run's drill ends with (items: the runs that show items; text:
// the runs that type a passage).
struct DrillFigures {
    std::vector<ItemFigures> items; // in ascending item order
    std::optional<TextRunFigures> text;

    bool operator==(const DrillFigures&) const = default;
};

// Sums the items of one run from the drill's answers: the item shown, then
// the answers judged while it stands; a right answer ends it.
class ItemAccumulator {
public:
    void begin();
    void itemShown(std::string_view item, double now);
    void answered(bool right, double now);
    // The items of the run, and forgets them.
    std::vector<ItemFigures> take();

private:
    std::map<std::string, ItemFigures> m_items;
    std::optional<std::string> m_current;
    double m_shownAt = 0;
};

// The characters standing wrong in a passage, counted by (expected, typed).
std::vector<WrongCharacterCount> countWrongCharacters(std::span<const WrongCharacter> wrong);

// A text run's figures as its judge has them after `elapsedSeconds`, the
// passage titled `title`: the one place the judge's figures become the
// history's.
TextRunFigures textRunFigures(const TextJudge& judge, double elapsedSeconds, std::string title);

} // namespace kelvane

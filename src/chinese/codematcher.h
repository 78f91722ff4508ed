#pragma once
// The character drill's rules: the Wubi code of the character shown, typed
// as plain keys and judged key by key against every code the table gives
// it; and which character comes next, a missed one coming back soon.

#include "platform/random.h"

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

enum class KeyVerdict {
    Right,     // the code so far begins one of the character's codes
    Finished,  // the code so far is one of them: the character is done
    Wrong,     // begins none: not added, the character counts as missed
    NotALetter // not a key of a code: not judged
};

// One character's codes, typed key by key. A code is finished by its last
// letter when no longer code of the character goes on from it (the full
// code); a short code that a longer one goes on from is finished by Space
// after it, as an input method confirms it: "h" then Space for 上, or its
// whole "hhgg". Space after letters that are no code of the character is
// wrong; Space with nothing typed is not judged. A wrong key is not added
// to what is typed, so the learner may go on with the right one; the
// character stays missed.
class CodeMatcher {
public:
    // How a code is finished.
    enum class Confirm {
        // By its last letter where no longer code goes on from it, else by
        // Space (the character and phrase drills).
        WhereItEnds,
        // Always by Space after it, as an input method takes a short code
        // (the short-code drill).
        BySpace,
    };

    explicit CodeMatcher(std::vector<std::string> codes, Confirm confirm = Confirm::WhereItEnds);

    // A key as a letter, either case, or ' ' for Space.
    KeyVerdict press(char key);
    // The character is left with its code begun and not finished (the run
    // ends, the learner moves on): true when that counts as a miss, that is
    // when a key was typed and the code is unfinished.
    bool abandon();

    std::string_view typed() const { return m_typed; }
    bool isFinished() const { return m_finished; }
    bool isMissed() const { return m_missed; }

private:
    std::vector<std::string> m_codes;
    Confirm m_confirm;
    std::string m_typed;
    bool m_finished = false;
    bool m_missed = false;
};

// Draws the drill's characters, indexes into the level's set: uniformly,
// never the same twice running where there is a choice, and a missed
// character again after kMissedComesBackAfter others.
class CharacterDraw {
public:
    static constexpr int kMissedComesBackAfter = 3;

    CharacterDraw(std::size_t setSize, Random& random);

    // With `weights` (one a member of the set), a new character is drawn by
    // them instead of uniformly (the weak-key practice).
    std::size_t next(std::span<const double> weights = {});
    // The character `index` was missed: it comes back soon (once, however
    // often it was missed meanwhile).
    void missed(std::size_t index);

private:
    struct Return {
        std::size_t index;
        int after; // draws still to come before it
    };

    std::size_t weightedDraw(std::span<const double> weights, double u) const;

    std::size_t m_size;
    Random& m_random;
    std::deque<Return> m_returns;
    std::size_t m_last = static_cast<std::size_t>(-1);
};

} // namespace kelvane

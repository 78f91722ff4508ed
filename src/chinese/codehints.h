#pragma once
// 编码提示 in 中文文章练习: the Wubi 86 codes of the character at the caret,
// from the table the character drill reads, and 理论码长, the keys the
// shortest codes need per character of the text typed.

#include "chinese/wubitable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvane {

// The table's characters by character.
class CodeIndex {
public:
    explicit CodeIndex(std::shared_ptr<const WubiTable> table);
    // Null where the table has no code for it (punctuation, Latin, a
    // character beyond the levels' 3,500).
    const WubiCharacter* find(char32_t character) const;

private:
    std::shared_ptr<const WubiTable> m_table;
    std::unordered_map<char32_t, const WubiCharacter*> m_byCharacter;
};

// The hint line for the next character of `upcoming`: "明 jeg  je" (every
// code, shortest first); the character alone where the table has no code;
// empty when nothing is left to type.
std::string codeHintText(const CodeIndex& codes, std::u32string_view upcoming);

// The keys `character` takes by its shortest code: its letters, and the
// Space that commits a code shorter than four letters (a four-letter code
// commits itself); one key for a character without a code (punctuation
// typed at its own key).
int shortestKeys(const CodeIndex& codes, char32_t character);

// 理论码长: the shortest keys per character of `typed`; nullopt when empty.
std::optional<double> theoreticalKeysPerCharacter(const CodeIndex& codes,
                                                  std::u32string_view typed);

// The hint under edition 98: no package holds a 98 table.
std::string codeHint98Message();

} // namespace kelvane

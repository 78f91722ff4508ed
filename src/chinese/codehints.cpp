/*
 * Indexes a Wubi table by character and uses that index for the caret's hint line and the
 * keys-per-character figure. CodeIndex holds the shared table so that the raw pointers in its map
 * stay valid. codeHintText and shortestKeys both look characters up through find, and
 * theoreticalKeysPerCharacter averages shortestKeys over the typed text.
 */
#include "chinese/codehints.h"

#include "chinese/utf8.h"

namespace kelvane {

CodeIndex::CodeIndex(std::shared_ptr<const WubiTable> table) : m_table(std::move(table))
{
    if (!m_table) {
        return;
    }
    m_byCharacter.reserve(m_table->byFrequency.size());
    for (const WubiCharacter& entry : m_table->byFrequency) {
        // emplace keeps the first entry for a character listed twice, so the earlier one in
        // byFrequency wins.
        m_byCharacter.emplace(entry.character, &entry);
    }
}

const WubiCharacter* CodeIndex::find(char32_t character) const
{
    const auto found = m_byCharacter.find(character);
    return found == m_byCharacter.end() ? nullptr : found->second;
}

std::string codeHintText(const CodeIndex& codes, std::u32string_view upcoming)
{
    if (upcoming.empty()) {
        return {};
    }
    std::string text = encodeUtf8(upcoming.front());
    if (const WubiCharacter* entry = codes.find(upcoming.front())) {
        for (const std::string& code : entry->codes) {
            text += "  ";
            text += code;
        }
    }
    return text;
}

int shortestKeys(const CodeIndex& codes, char32_t character)
{
    const WubiCharacter* entry = codes.find(character);
    if (entry == nullptr || entry->codes.empty()) {
        return 1;
    }
    const auto length = static_cast<int>(entry->codes.front().size());
    // Takes the first code as the shortest. A two-letter "je" costs 2 letters plus Space, so 3
    // keys; a four-letter code costs 4.
    return length < 4 ? length + 1 : length;
}

std::optional<double> theoreticalKeysPerCharacter(const CodeIndex& codes, std::u32string_view typed)
{
    if (typed.empty()) {
        return std::nullopt;
    }
    long long keys = 0;
    for (const char32_t character : typed) {
        keys += shortestKeys(codes, character);
    }
    // Two characters costing 3 and 4 keys give 7 / 2 = 3.5.
    return static_cast<double>(keys) / static_cast<double>(typed.size());
}

std::string codeHint98Message()
{
    return "编码提示只有 86 版：没有 98 版的单字码表。";
}

} // namespace kelvane

/*
 * Strict UTF-8 conversion is built on one decoding loop, `forEachCharacter`, shared by
 * `decodeUtf8` and `utf8Length`, so both refuse exactly the same input. Encoding picks the
 * 1-to-4-byte form by value. `completeUtf8Prefix` reuses the lead-byte table to find a sequence
 * left unfinished at the end of a buffer, and it leaves every other check to the decoder.
 */
#include "chinese/utf8.h"

namespace kelvane {

namespace {

// The length of the sequence a lead byte starts, 0 for a byte no sequence
// starts with.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 would exceed
    // U+10FFFF; continuation bytes (0x80 to 0xBF) also get 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Calls `each(character)` for every character; false at the first byte
// that is not well-formed UTF-8.
template <typename Each> bool forEachCharacter(std::string_view bytes, Each each)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int length = sequenceLength(lead);
        if (length == 0 || bytes.size() - i < static_cast<std::size_t>(length)) {
            return false;
        }
        // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. For
        // example, E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong two-byte forms were already refused by the lead range, so only three- and
        // four-byte values need a floor here.
        const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        if (overlong || surrogate || value > 0x10FFFF) {
            return false;
        }
        each(value);
        i += length;
    }
    return true;
}

} // namespace

std::optional<std::u32string> decodeUtf8(std::string_view bytes)
{
    std::u32string text;
    // A character takes at least one byte, so reserving the byte count avoids any regrowth.
    text.reserve(bytes.size());
    if (!forEachCharacter(bytes, [&](char32_t c) { text.push_back(c); })) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::size_t> utf8Length(std::string_view bytes, char32_t* first)
{
    std::size_t count = 0;
    const bool valid = forEachCharacter(bytes, [&](char32_t c) {
        // The post-increment tests the old count, so only the first character is stored.
        if (count++ == 0 && first != nullptr) {
            *first = c;
        }
    });
    if (!valid) {
        return std::nullopt;
    }
    return count;
}

std::string encodeUtf8(char32_t c)
{
    std::string out;
    // The number of bytes follows from the value's range; for example, 0x4E2D is below 0x10000 and
    // becomes the three bytes E4 B8 AD.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text)
{
    std::string out;
    // Three bytes per character is the size of any character below U+10000, such as Han
    // characters.
    out.reserve(text.size() * 3);
    for (const char32_t c : text) {
        out += encodeUtf8(c);
    }
    return out;
}

std::size_t completeUtf8Prefix(std::string_view bytes)
{
    // Step back over at most three continuation bytes to the last lead byte.
    std::size_t start = bytes.size();
    // A sequence is at most four bytes long, so only the last four bytes can hold an unfinished
    // one. For example, a buffer ending in E4 B8 steps back over B8, finds the lead E4 needing 3
    // bytes with only 2 present, and cuts before E4.
    for (int back = 0; back < 4 && start > 0; ++back) {
        --start;
        const auto byte = static_cast<unsigned char>(bytes[start]);
        if ((byte & 0xC0) != 0x80) {
            const int length = sequenceLength(byte);
            if (length > 0 && start + length > bytes.size()) {
                return start; // begun, not finished: cut before it
            }
            // A finished sequence, or a byte that starts none, keeps the whole buffer; refusing
            // the bad byte is left to the decoder.
            return bytes.size();
        }
    }
    return bytes.size();
}

} // namespace kelvane

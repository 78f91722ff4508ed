#pragma once
// Strict UTF-8 for the readers of outside text: a byte sequence that is not
// well-formed UTF-8 (overlong forms, surrogates, values past U+10FFFF, cut
// sequences) is refused, never repaired.

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

std::optional<std::u32string> decodeUtf8(std::string_view bytes);
// The number of characters of well-formed UTF-8, with the first one in
// `first` when asked; nullopt as decodeUtf8. Allocates nothing.
std::optional<std::size_t> utf8Length(std::string_view bytes, char32_t* first = nullptr);
std::string encodeUtf8(std::u32string_view text);
std::string encodeUtf8(char32_t character);

// The number of bytes at the start of `bytes` that end on a character
// boundary: `bytes` cut back by at most three bytes of a sequence begun but
// not finished. Checks nothing else.
std::size_t completeUtf8Prefix(std::string_view bytes);

} // namespace kelvane

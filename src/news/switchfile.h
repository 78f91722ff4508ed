#pragma once
// The news switch file "v.sz": whether the news window is kept from popping
// up by itself. The program writes one line, "True" or "False"; reading
// accepts what a user may have typed there too.

#include <cstddef>
#include <functional>
#include <string>

namespace kelvane {

// Fills `buffer` with up to `capacity` bytes of the file and returns how many
// it wrote; 0 at the end of the file or on a read error.
using ReadSome = std::function<std::size_t(char* buffer, std::size_t capacity)>;

// True when the first non-blank line (blank: only spaces) is exactly "True"
// or reads as the number 1 ("1", "1.0", " 1abc"). Later lines never count.
// Reads no further than that line, and gives up after kSwitchReadLimit
// bytes, so a huge or binary file costs next to nothing.
bool readNewsSwitch(const ReadSome& readSome);

inline constexpr std::size_t kSwitchReadLimit = 64 * 1024;

// The file's whole contents for a switch state: "True\r\n" or "False\r\n".
std::string newsSwitchText(bool checked);

} // namespace kelvane

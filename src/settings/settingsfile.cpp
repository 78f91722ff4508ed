/*
 * Converts between settings values and the CR LF text of the two settings files. Encoding walks
 * the line tables in order, writing indexes after a sign blank and ticks as -1 or 0. Decoding
 * splits the bytes into lines and parses each as a whole number. A number is kept only when its
 * line accepts it; every other line keeps its default.
 */
#include "settings/settingsfile.h"

#include <optional>

namespace kelvane {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A whole line that is an optional sign and decimal digits; nullopt for
// anything else, and for numbers far beyond every range in the file.
std::optional<int> wholeNumber(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    // A lone sign yields nothing, because emptiness is checked again after the sign is stripped.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // This cap stops the value before it can overflow. For example, "99999999" passes
        // 1,000,000 at its seventh digit and is rejected.
        if (value > 1'000'000) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// The first `N` lines; a line that is not there stays nullopt. CR LF, a
// lone LF and a lone CR each end a line (the file may have been through an
// editor that writes either).
template <std::size_t N = 8>
std::array<std::optional<std::string_view>, N> splitLines(std::string_view bytes)
{
    std::array<std::optional<std::string_view>, N> lines;
    for (auto& line : lines) {
        // Once the bytes run out, the remaining lines stay nullopt, so a file ending in a line
        // break gets no extra empty line.
        if (bytes.empty()) {
            break;
        }
        const std::size_t end = bytes.find_first_of("\r\n");
        line = bytes.substr(0, end);
        if (end == std::string_view::npos) {
            break;
        }
        // CR directly followed by LF counts as one line end. For example, "5\r\r\n" gives the
        // lines "5" and "", since the first CR stands alone.
        const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        bytes.remove_prefix(end + (crLf ? 2 : 1));
    }
    return lines;
}

} // namespace

bool isValidIndex(const SettingsLine& line, int value)
{
    // When isGap is null, every index below count is valid.
    return value >= 0 && value < line.count && (line.isGap == nullptr || !line.isGap(value));
}

std::string encode(const SettingsValues& values)
{
    std::string text;
    for (const SettingsLine& line : kSettingsLines) {
        if (line.index != nullptr) {
            const int value = values.*line.index;
            text += ' ';
            text += std::to_string(isValidIndex(line, value) ? value : line.defaultIndex);
        } else {
            text += values.*line.tick ? "-1" : "0";
        }
        text += "\r\n";
    }
    return text;
}

SettingsValues decode(std::string_view bytes)
{
    SettingsValues values; // the defaults
    const auto lines = splitLines(bytes);
    for (std::size_t i = 0; i < kSettingsLines.size(); ++i) {
        const SettingsLine& line = kSettingsLines[i];
        // A missing line or unparsable text skips to the next line and keeps the default.
        if (!lines[i]) {
            continue;
        }
        const std::optional<int> number = wholeNumber(*lines[i]);
        if (!number) {
            continue;
        }
        if (line.index != nullptr) {
            if (isValidIndex(line, *number)) {
                values.*line.index = *number;
            }
        } else if (*number == -1 || *number == 0) {
            values.*line.tick = *number == -1;
        }
    }
    return values;
}

std::string encodeMore(const MoreSettingsValues& values)
{
    std::string text;
    for (const MoreSettingsLine& line : kMoreSettingsLines) {
        text += values.*line.tick ? "-1" : "0";
        text += "\r\n";
    }
    return text;
}

MoreSettingsValues decodeMore(std::string_view bytes)
{
    MoreSettingsValues values;
    const auto lines = splitLines<kMoreSettingsLines.size()>(bytes);
    for (std::size_t i = 0; i < kMoreSettingsLines.size(); ++i) {
        const std::optional<int> number = lines[i] ? wholeNumber(*lines[i]) : std::nullopt;
        // An empty optional compares unequal to both -1 and 0, so the dereference only runs on a
        // parsed number.
        if (number == -1 || number == 0) {
            values.*kMoreSettingsLines[i].tick = *number == -1;
        }
    }
    return values;
}

} // namespace kelvane

#include "news/switchfile.h"

#include "engine/numbers.h"

#include <algorithm>
#include <array>

namespace kelvane {
namespace {

// Longer lines are judged on their start: no number that reads as 1 needs
// more digits than this, and "True" is four characters.
constexpr std::size_t kLineKept = 256;
constexpr std::size_t kChunk = 256;

class LineScanner {
public:
    // Takes one byte; returns true once the first non-blank line is complete.
    bool take(char c)
    {
        if (c == '\n') {
            dropCarriageReturn();
            return !m_line.empty();
        }
        if (c == ' ' && m_line.empty()) {
            ++m_leadingBlanks; // trimmed away, never stored
            return false;
        }
        if (m_line.size() < kLineKept) {
            m_line.push_back(c);
            return false;
        }
        m_truncated = true;
        return true; // long enough to judge; the rest cannot change the verdict
    }

    // At the end of the file the last line needs no line end.
    bool finish()
    {
        dropCarriageReturn();
        return !m_line.empty();
    }

    // Only called for a non-blank line.
    bool isChecked() const
    {
        if (m_leadingBlanks == 0 && !m_truncated && m_line == "True") {
            return true;
        }
        return leadingNumber(m_line) == 1.0;
    }

    void startLine()
    {
        m_line.clear();
        m_leadingBlanks = 0;
        m_truncated = false;
    }

private:
    void dropCarriageReturn()
    {
        if (!m_truncated && !m_line.empty() && m_line.back() == '\r') {
            m_line.pop_back();
        }
    }

    std::string m_line;
    std::size_t m_leadingBlanks = 0;
    bool m_truncated = false;
};

} // namespace

bool readNewsSwitch(const ReadSome& readSome)
{
    if (!readSome) {
        return false;
    }
    LineScanner scanner;
    std::array<char, kChunk> buffer{};
    std::size_t total = 0;
    while (total < kSwitchReadLimit) {
        const std::size_t want = std::min(buffer.size(), kSwitchReadLimit - total);
        const std::size_t got = std::min(readSome(buffer.data(), want), want);
        if (got == 0) {
            return scanner.finish() && scanner.isChecked();
        }
        total += got;
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (scanner.take(c)) {
                return scanner.isChecked();
            }
            if (c == '\n') {
                scanner.startLine();
            }
        }
    }
    return false; // only blank lines so far: not worth reading on
}

std::string newsSwitchText(bool checked)
{
    return checked ? "True\r\n" : "False\r\n";
}

} // namespace kelvane

#pragma once
// A text to practise made clean: what no input method commits is taken out
// (control characters, terminal colour codes, zero-width and direction
// marks, the DOS end mark), and combining sequences are composed, so every
// character left can be typed. For imported and pasted texts.

#include <QString>

namespace kelvane {

struct CleanedText {
    QString text;
    int removed = 0; // characters taken out
};

// Tabs and line breaks stay (they are layout, see typedText); the line and
// paragraph separators become line breaks.
CleanedText cleanText(const QString& text);

} // namespace kelvane

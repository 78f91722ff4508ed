#pragma once
// A text file of the learner's for the text drill (导入文章…): UTF-8, with
// or without its byte-order mark, UTF-16 with its mark, else GB18030 (which
// holds GBK and GB2312) or Big5, whichever reads as Chinese text; decoded
// strictly, and cleaned of what no input method commits (cleanText).
// Anything else is refused with a message. The file is only read.

#include "chinese/messages.h"

#include <QByteArray>
#include <QString>

namespace kelvane {

// More than this is not read: the first part is practised, cut at a
// character's end.
inline constexpr qint64 kImportLimit = 1024 * 1024;

struct ImportedText {
    ImportProblem problem = ImportProblem::None;
    QString text;     // as decoded, for showing; empty with a problem
    QString encoding; // "UTF-8", "UTF-16", "GB18030" or "Big5"
    bool cut = false; // the file went on past kImportLimit
    int removed = 0;  // characters no input method commits, taken out
};

// Of a double-byte Chinese text, the share of its characters that are
// common in `encoding` ("GB18030": GB2312's punctuation and its first level
// of characters; "Big5": its punctuation and its common characters). A
// text in the other encoding reads as rare characters, kana, Greek or box
// drawing, or as nothing at all.
double commonCharacterShare(const QByteArray& bytes, const char* encoding);

// `bytes` are the file's first bytes; `more` when the file goes on after
// them. Over kImportLimit, only the first kImportLimit bytes count.
ImportedText decodeImport(QByteArray bytes, bool more = false);

} // namespace kelvane

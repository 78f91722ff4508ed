#pragma once
// A text file of the learner's for the text drill (导入文章…): UTF-8, with
// or without its byte-order mark, else GB18030 (which holds GBK and GB2312),
// decoded strictly; anything else is refused with a message. The file is
// only read.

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
    QString encoding; // "UTF-8" or "GB18030"
    bool cut = false; // the file went on past kImportLimit
};

// `bytes` are the file's first bytes; `more` when the file goes on after
// them. Over kImportLimit, only the first kImportLimit bytes count.
ImportedText decodeImport(QByteArray bytes, bool more = false);

} // namespace kelvane

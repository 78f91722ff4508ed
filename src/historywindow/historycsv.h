#pragma once
// The file 导出CSV… writes: every run in the order recorded, each declared
// column with a CSV header (history/runcolumns.h) as the CSV shows it
// (history/runtable.h), then every target's figures; UTF-8 with a
// byte-order mark, fields quoted as RFC 4180 asks, every record as wide as
// the wider table. Reads the history at `databasePath` on the calling
// thread.

#include <QByteArray>
#include <QString>

namespace kelvane {

QByteArray historyCsv(const QString& databasePath);

} // namespace kelvane

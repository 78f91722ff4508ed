#pragma once
// What the store reads for the program while it writes: the latest runs'
// per-key figures (按薄弱键出题) and their radicals' or characters' figures
// (the drills' weak-item draws), the runs still held counted first. Run on
// the store's thread, through its connection.

#include "history/figures.h"
#include "history/runrecord.h"

#include <functional>
#include <vector>

class QSqlDatabase;
class QSqlError;

namespace kelvane {

// The per-key figures over the latest `runs` runs: those of `held` (the
// latest first, not yet in the file), then the file's when `readable`;
// summed per target, in target order. A failed query is given to `failed`.
std::vector<KeyFigures> readRecentKeyFigures(const QSqlDatabase& db, bool readable,
                                             const std::vector<const RunRecord*>& held, int runs,
                                             const std::function<void(const QSqlError&)>& failed);

// The items of the runs in display style `style` among the latest `runs`,
// counted the same way; summed per item, in item order.
std::vector<ItemFigures> readRecentItemFigures(const QSqlDatabase& db, bool readable,
                                               const std::vector<const RunRecord*>& held, int style,
                                               int runs);

} // namespace kelvane

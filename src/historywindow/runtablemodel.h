#pragma once
// The runs as the 成绩记录 window's table lists them: every place a
// declared column (history/runcolumns.h) takes, its header, text and order
// from the declaration (history/runtable.h). Sorting reorders the rows in
// place.

#include "history/runtable.h"

#include <QAbstractTableModel>
#include <string_view>
#include <vector>

namespace kelvane {

class RunTableModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The place of the declared column named `name` in the table (runs'
    // columns, then text_runs'), or -1.
    static int placeOf(std::string_view name);
    // A text as wide as the column's values, for its width.
    static QString sampleOf(int place);
    // Whether the column takes the room left over (the last: every caption
    // before it whole, the table scrolling where they are wider).
    static bool stretches(int place);

    // `localOffset`: the UTC offset here, in seconds; a run typed in another
    // says its own.
    void setRows(std::vector<StoredRun> rows, int localOffset);
    bool showsOffsets() const;
    const std::vector<StoredRun>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void sortRows();

    std::vector<StoredRun> m_rows;
    int m_localOffset = 0;
    int m_column = placeOf("started_at");
    Qt::SortOrder m_order = Qt::DescendingOrder;
};

} // namespace kelvane

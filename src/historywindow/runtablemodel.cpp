/*
 * Presents stored runs as a Qt table in which each column place maps to a declared column. That
 * column's show kind picks the cell alignment and the width sample, while tableText and sortKey
 * give each cell's text and ordering key. setRows replaces the rows under a model reset and sorts
 * them at once by the remembered column and order, which start as started_at descending. sort
 * changes that column and order and reorders the rows under a layout change. The UTC offset passed
 * with the rows is kept for their text.
 */
#include "historywindow/runtablemodel.h"

#include <algorithm>

namespace kelvane {
namespace {

QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Null where a place has no declared column.
const RunColumn* columnAt(int place)
{
    return runTableColumn(place).column;
}

// Text kinds align left in data(); every other kind, such as durations, speeds and percentages,
// aligns right.
bool isText(ColumnShow show)
{
    switch (show) {
    case ColumnShow::Plain:
    case ColumnShow::Caption:
    case ColumnShow::Moment:
    case ColumnShow::RunEnd:
    case ColumnShow::Mark:
        return true;
    default:
        return false;
    }
}

} // namespace

int RunTableModel::placeOf(std::string_view name)
{
    for (int place = 0; place < kRunTableColumns; ++place) {
        if (columnAt(place) != nullptr && columnAt(place)->name == name) {
            return place;
        }
    }
    return -1;
}

// Fixed strings of the widest form each kind shows, so the width does not depend on which rows are
// loaded; several kinds use the header followed by digits, e.g. a Percent column's header plus
// "000".
QString RunTableModel::sampleOf(int place)
{
    const RunColumn* column = columnAt(place);
    if (column == nullptr) {
        return {};
    }
    const QString header = qText(column->tableHeader);
    switch (column->show) {
    case ColumnShow::Moment:
        return QStringLiteral("0000-00-00 00:00");
    case ColumnShow::Duration:
        return QStringLiteral("0小时00分00.0秒");
    case ColumnShow::Speed:
        return QStringLiteral("000.0 个/分");
    case ColumnShow::Percent:
        return header + QStringLiteral("000");
    case ColumnShow::Hundredths:
        return header + QStringLiteral("00");
    case ColumnShow::RunEnd:
        return header + QStringLiteral("0");
    case ColumnShow::Mark:
        return qText(column->mark) + QStringLiteral("0");
    case ColumnShow::Plain:
        return QStringLiteral("静夜思 · 李白");
    case ColumnShow::Caption:
        return QStringLiteral("显示键盘-字母和数字");
    default:
        return header + QStringLiteral("0000");
    }
}

bool RunTableModel::stretches(int place)
{
    return place == kRunTableColumns - 1;
}

void RunTableModel::setRows(std::vector<StoredRun> rows, int localOffset)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_localOffset = localOffset;
    // Sorted before endResetModel, so the view's first read after the reset already sees the
    // chosen order.
    sortRows();
    endResetModel();
}

bool RunTableModel::showsOffsets() const
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [this](const StoredRun& row) { return showsOffset(row, m_localOffset); });
}

int RunTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RunTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kRunTableColumns;
}

QVariant RunTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    const RunColumn* column = columnAt(section);
    return column != nullptr ? QVariant(qText(column->tableHeader)) : QVariant();
}

QVariant RunTableModel::data(const QModelIndex& index, int role) const
{
    const RunColumn* column = columnAt(index.column());
    // Rows past the end and places without a column give an empty value for every role.
    if (!index.isValid() || index.row() >= rowCount() || column == nullptr) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return isText(column->show) ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                    : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    return QString::fromStdString(
        tableText(*column, m_rows[static_cast<std::size_t>(index.row())], m_localOffset));
}

void RunTableModel::sort(int column, Qt::SortOrder order)
{
    m_column = column;
    m_order = order;
    // The row count stays the same, so the reorder is bracketed by a layout change instead of a
    // reset.
    Q_EMIT layoutAboutToBeChanged();
    sortRows();
    Q_EMIT layoutChanged();
}

void RunTableModel::sortRows()
{
    // A place with no declared column falls back to started_at for ordering.
    const RunColumn* column = columnAt(m_column);
    if (column == nullptr) {
        column = columnAt(placeOf("started_at"));
    }
    // Each row's key worked out once, not at every comparison (100,000 rows
    // take 1.7 million), and the rows moved once, in the end.
    struct Keyed {
        SortKey key;
        long long id;
        std::size_t at;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        keyed.push_back({sortKey(*column, m_rows[i]), m_rows[i].id, i});
    }
    // Equal keys keep the latest recorded first, whatever the direction.
    const bool ascending = m_order == Qt::AscendingOrder;
    std::sort(keyed.begin(), keyed.end(), [ascending](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) {
            return ascending ? a.key < b.key : b.key < a.key;
        }
        // Ties go to the larger id first in both directions, e.g. two runs with equal keys and ids
        // 7 and 9 list 9, then 7.
        return a.id > b.id;
    });
    std::vector<StoredRun> sorted;
    sorted.reserve(m_rows.size());
    for (const Keyed& k : keyed) {
        // Each original position appears once in keyed, so each row is moved exactly once.
        sorted.push_back(std::move(m_rows[k.at]));
    }
    m_rows.swap(sorted);
}

} // namespace kelvane

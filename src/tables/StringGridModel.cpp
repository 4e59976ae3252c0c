#include "tables/StringGridModel.h"

#include <algorithm>

StringGridModel::StringGridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns), m_rows(2, QStringList(columns, QString())), m_marks(2, 0)
{}

// The view sees grid rows 1..n-1; grid row 0 is the header.
void StringGridModel::setGridRows(int rows)
{
    rows = std::max(rows, 2);
    const int current = gridRows();
    if (rows > current) {
        beginInsertRows({}, current - 1, rows - 2);
        m_rows.resize(rows, QStringList(m_columns, QString()));
        m_marks.resize(rows, 0);
        endInsertRows();
        noteChange();
    } else if (rows < current) {
        beginRemoveRows({}, rows - 1, current - 2);
        m_rows.resize(rows);
        m_marks.resize(rows);
        endRemoveRows();
        noteChange();
    }
}

void StringGridModel::noteChange()
{
    ++m_revision;
    emit changed();
}

QString StringGridModel::cell(int column, int row) const
{
    if (row < 0 || row >= gridRows() || column < 0 || column >= m_columns)
        return QString();
    return m_rows[row][column];
}

void StringGridModel::setCell(int column, int row, const QString& text)
{
    if (row < 0 || row >= gridRows() || column < 0 || column >= m_columns)
        return;
    // An unchanged cell sends no signal: a heading written again would re-lay out the header.
    if (m_rows[row][column] == text)
        return;
    m_rows[row][column] = text;
    // The heading is the table's dress, not its content: no file holds it.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    emit dataChanged(index(row - 1, column), index(row - 1, column));
    noteChange();
}

void StringGridModel::setAll(std::vector<QStringList> rows)
{
    // One reset for the whole fill: a signal per cell or row makes the view, and a sorting view
    // over it, do their bookkeeping once per signal, which at thousands of rows is what the
    // user waits for. A reset costs one re-layout whatever the size.
    beginResetModel();
    m_rows = std::move(rows);
    // A row of the right width is left alone: resizing a shared list would copy it.
    for (QStringList& row : m_rows) {
        if (row.size() != m_columns)
            row.resize(m_columns);
    }
    while (m_rows.size() < 2)
        m_rows.emplace_back(m_columns, QString());
    m_marks.assign(m_rows.size(), 0);
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    noteChange();
}

void StringGridModel::removeGridRow(int row)
{
    if (row < 1 || row >= gridRows() || gridRows() <= 2)
        return;
    beginRemoveRows({}, row - 1, row - 1);
    m_rows.erase(m_rows.begin() + row);
    m_marks.erase(m_marks.begin() + row);
    endRemoveRows();
    noteChange();
}

void StringGridModel::setMarked(int row, bool marked)
{
    if (row < 1 || row >= gridRows() || bool(m_marks[row]) == marked)
        return;
    m_marks[row] = marked ? 1 : 0;
    emit dataChanged(index(row - 1, 0), index(row - 1, m_columns - 1), {MarkedRole});
}

bool StringGridModel::isMarked(int row) const
{
    return row >= 1 && row < gridRows() && m_marks[row];
}

void StringGridModel::clearMarks()
{
    for (int row = 1; row < gridRows(); ++row)
        setMarked(row, false);
}

void StringGridModel::clearAll()
{
    for (QStringList& row : m_rows)
        for (QString& cell : row)
            cell.clear();
    emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    if (gridRows() > 1)
        emit dataChanged(index(0, 0), index(gridRows() - 2, m_columns - 1));
    noteChange();
}

int StringGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : gridRows() - 1;
}

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_rows[row][index.column()];
    case Qt::TextAlignmentRole:
        if (numberColumns.contains(index.column()))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case MarkedRole:
        return bool(m_marks[row]);
    default:
        return {};
    }
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !editable)
        return false;
    const int row = index.row() + 1;
    const QString text = value.toString();
    setCell(index.column(), row, text);
    // Typing into the empty last row opens the next one, as appending does.
    if (row == gridRows() - 1 && !text.isEmpty())
        setGridRows(gridRows() + 1);
    return true;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns)
        return m_rows[0][section];
    return {};
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (editable)
        result |= Qt::ItemIsEditable;
    return result;
}

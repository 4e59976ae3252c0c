#include "ui/StringGrid.h"

#include "core/TextConversions.h"
#include "tables/GridLineFile.h"
#include "ui/ActivationRepaint.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <optional>

namespace {

std::optional<double> numberIn(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    try {
        return textToReal(text);
    } catch (...) {
        return std::nullopt;
    }
}

// Sorts the grid's rows for the view; the empty last row stays at the bottom in either order,
// so the next entry still goes where the user sees it.
class SortedGridRows : public QSortFilterProxyModel {
public:
    SortedGridRows(const StringGridModel& grid, QObject* parent) : QSortFilterProxyModel(parent), m_grid(grid) {}

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const int last = sourceModel()->rowCount() - 1;
        const bool ascending = sortOrder() == Qt::AscendingOrder;
        if (left.row() == last)
            return !ascending;
        if (right.row() == last)
            return ascending;
        const QString a = left.data(Qt::DisplayRole).toString();
        const QString b = right.data(Qt::DisplayRole).toString();
        if (m_grid.numberColumns.contains(left.column())) {
            const std::optional<double> x = numberIn(a);
            const std::optional<double> y = numberIn(b);
            if (x && y)
                return *x < *y;
            if (x || y)
                return x.has_value(); // numbers before texts
        }
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    }

private:
    const StringGridModel& m_grid;
};

// How a marked row stands out: bold on a pale yellow.
class MarkedRowsLook : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::BackgroundRole && role != Qt::FontRole)
            return QIdentityProxyModel::data(index, role);
        if (!QIdentityProxyModel::data(index, StringGridModel::MarkedRole).toBool())
            return {};
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(255, 236, 150));
        QFont bold;
        bold.setBold(true);
        return bold;
    }
};

} // namespace

StringGrid::StringGrid(const QString& name, int columns, QWidget* parent)
    : QTableView(parent), m_model(new StringGridModel(columns, this)), m_look(new MarkedRowsLook(this))
{
    setObjectName(name);
    m_look->setSourceModel(m_model);
    setModel(m_look);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(DefaultRowHeight);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(true);
    // Arrows move between cells; Tab and Shift+Tab go on to the next control.
    setTabKeyNavigation(false);
    setMinimumSize(200, 100);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, &StringGrid::fitHeadings);
    connect(m_model, &StringGridModel::changed, this, &StringGrid::changed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditingEnabled(false);
    setCurrentIndex(m_model->index(0, 0));
}

void StringGrid::setRowCount(int rows)
{
    m_model->setGridRows(rows);
}

QStringList StringGrid::rowCells(int row) const
{
    QStringList cells;
    for (int column = 0; column < colCount(); ++column)
        cells.append(cell(column, row));
    return cells;
}

void StringGrid::setRowCells(int row, const QStringList& cells)
{
    for (int column = 0; column < colCount(); ++column)
        setCell(column, row, column < cells.size() ? cells[column] : QString());
}

QModelIndex StringGrid::viewIndex(int column, int row) const
{
    const QModelIndex index = m_model->index(row - 1, column);
    const QModelIndex looked = m_look->mapFromSource(index);
    return m_sorted ? m_sorted->mapFromSource(looked) : looked;
}

int StringGrid::gridRowOf(const QModelIndex& viewIndex) const
{
    return m_look->mapToSource(m_sorted ? m_sorted->mapToSource(viewIndex) : viewIndex).row() + 1;
}

int StringGrid::selectedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? gridRowOf(current) : 1;
}

void StringGrid::setSelectedRow(int row)
{
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(viewIndex(column, std::clamp(row, 1, rowCount() - 1)));
}

void StringGrid::setNumberColumns(const QList<int>& columns)
{
    m_model->numberColumns = std::set<int>(columns.begin(), columns.end());
}

void StringGrid::enableSortingView()
{
    if (m_sorted)
        return;
    m_sorted = new SortedGridRows(*m_model, this);
    // Rows stay where they are while the user edits; a click on the heading sorts again.
    m_sorted->setDynamicSortFilter(false);
    m_sorted->setSourceModel(m_look);
    setModel(m_sorted);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorClearable(true);
    horizontalHeader()->setSectionsClickable(true);
    setSortingEnabled(true);
    setCurrentIndex(viewIndex(0, 1));
}

bool StringGrid::findNext(int column, const QString& text)
{
    const int rows = model()->rowCount();
    if (text.isEmpty() || rows == 0)
        return false;
    const int start = currentIndex().isValid() ? currentIndex().row() : -1;
    for (int step = 1; step <= rows; ++step) {
        const QModelIndex index = model()->index((start + step) % rows, column);
        if (cell(column, gridRowOf(index)).contains(text, Qt::CaseInsensitive)) {
            setCurrentIndex(index);
            scrollTo(index);
            return true;
        }
    }
    return false;
}

void StringGrid::setRowMarked(int row, bool marked)
{
    m_model->setMarked(row, marked);
}

bool StringGrid::isRowMarked(int row) const
{
    return m_model->isMarked(row);
}

void StringGrid::clearRowMarks()
{
    m_model->clearMarks();
}

void StringGrid::setEditingEnabled(bool enabled)
{
    m_model->editable = enabled;
    setEditTriggers(
        enabled ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                : QAbstractItemView::NoEditTriggers);
}

void StringGrid::setColumnWidths(const QList<int>& widths)
{
    for (int column = 0; column < widths.size() && column < colCount(); ++column)
        setColumnWidth(column, widths[column]);
    fitHeadings();
}

void StringGrid::fitHeadings()
{
    for (int column = 0; column < colCount(); ++column) {
        const int needed = horizontalHeader()->sectionSizeHint(column);
        if (columnWidth(column) < needed)
            setColumnWidth(column, needed);
    }
}

void StringGrid::showCell(int column, int row)
{
    if (row < 1 || row >= rowCount() || column < 0 || column >= colCount())
        return;
    const QModelIndex index = viewIndex(column, row);
    setCurrentIndex(index);
    scrollTo(index);
    setFocus(Qt::OtherFocusReason);
}

void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Past QAbstractItemView's own, which would move to the next cell instead of leaving the grid.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    QAbstractScrollArea::focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

bool StringGrid::viewportEvent(QEvent* event)
{
    if (!isActivationChange(event))
        return QTableView::viewportEvent(event);
    viewport()->update(activationDependentRegion(*this, visualRegionForSelection(selectionModel()->selection())));
    // Past the item view's own handling, which repaints the whole grid.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    return QAbstractScrollArea::viewportEvent(event);
}

void StringGrid::setHeadings(const QStringList& headings)
{
    for (int column = 0; column < headings.size() && column < colCount(); ++column)
        setCell(column, 0, headings[column]);
}

void StringGrid::clearCells()
{
    m_model->clearAll();
}

void StringGrid::resetRows()
{
    setRowCount(2);
    setRowCells(1, {});
}

bool StringGrid::isRowEmpty(int row) const
{
    for (int column = 0; column < colCount(); ++column)
        if (!cell(column, row).isEmpty())
            return false;
    return true;
}

void StringGrid::appendEntry(const QStringList& cells)
{
    // An entry never lands on a row that holds something, even after its empty last row was deleted.
    if (!isRowEmpty(rowCount() - 1))
        setRowCount(rowCount() + 1);
    setRowCells(rowCount() - 1, cells);
    setRowCount(rowCount() + 1);
}

void StringGrid::deleteRow(int row)
{
    // Removed as one row, so a sorted view drops just that row and keeps the others in place.
    m_model->removeGridRow(row);
}

void StringGrid::setEntries(const std::vector<QStringList>& entries)
{
    std::vector<QStringList> rows;
    rows.reserve(entries.size() + 2);
    rows.push_back(rowCells(0));
    rows.insert(rows.end(), entries.begin(), entries.end());
    rows.emplace_back(colCount(), QString());
    fill(std::move(rows));
}

std::vector<QStringList> StringGrid::entries() const
{
    std::vector<QStringList> result;
    for (int row = 1; row < rowCount(); ++row)
        if (!cell(0, row).isEmpty())
            result.push_back(rowCells(row));
    return result;
}

void StringGrid::fill(std::vector<QStringList> rows)
{
    m_model->setAll(std::move(rows));
    // The view lays the new rows out on a timer, which on screen often fires after the next
    // frame and paints the whole grid a second time; a grid on show is laid out now.
    if (isVisible())
        executeDelayedItemsLayout();
}

void StringGrid::setAllRows(std::vector<QStringList> rows)
{
    // The fill resets the model, which forgets the current cell; the user's place stays where
    // the new rows still reach it, as it did when rows were added one by one.
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : -1;
    const int row = current.isValid() ? gridRowOf(current) : -1;
    fill(std::move(rows));
    if (column >= 0 && row >= 1 && row < rowCount())
        setCurrentIndex(viewIndex(column, row));
}

std::span<const QStringList> StringGrid::bodyRows() const
{
    return std::span<const QStringList>(m_model->allRows()).subspan(1);
}

void writeGridLineFile(StringGrid& grid, const QString& path)
{
    grid.showingFailedCell([&] { writeLineFileTable(grid.allRows(), path); });
}

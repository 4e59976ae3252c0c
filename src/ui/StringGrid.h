#pragma once

#include "core/Failure.h"
#include "tables/StringGridModel.h"

#include <QStringList>
#include <QTableView>

#include <span>
#include <vector>

class QAbstractProxyModel;
class QSortFilterProxyModel;

class StringGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 18;

    StringGrid(const QString& name, int columns, QWidget* parent = nullptr);

    int colCount() const { return m_model->columns(); }
    int rowCount() const { return m_model->gridRows(); }
    void setRowCount(int rows); // new rows start empty; never below 2

    QString cell(int column, int row) const { return m_model->cell(column, row); }
    void setCell(int column, int row, const QString& text) { m_model->setCell(column, row, text); }
    QStringList rowCells(int row) const;
    void setRowCells(int row, const QStringList& cells);
    // The cells themselves, for code that works on the table without its view.
    StringGridModel& gridModel() { return *m_model; }

    // The selected row, never the heading: 1 when nothing is selected.
    int selectedRow() const;
    void setSelectedRow(int row);

    bool editingEnabled() const { return m_model->editable; }
    void setEditingEnabled(bool enabled);

    void setColumnWidths(const QList<int>& widths); // never narrower than a column's heading
    void setNumberColumns(const QList<int>& columns);

    // A click on a heading sorts the view by that column, a third click shows the rows as
    // stored again. Only the view is sorted: rows, entries and saves keep the grid's order.
    void enableSortingView();
    // The next row in view order after the current one whose cell in `column` contains
    // `text` (letter case ignored), wrapping round; it becomes current. False when none has it.
    bool findNext(int column, const QString& text);

    void setRowMarked(int row, bool marked);
    bool isRowMarked(int row) const;
    void clearRowMarks();
    void setHeadings(const QStringList& headings);

    // The rules every table of the program shares.
    void clearCells(); // every cell empty, the heading included
    void resetRows();  // the heading and one empty row
    bool isRowEmpty(int row) const;
    void appendEntry(const QStringList& cells);               // written into an empty last row, then a new empty last row
    void deleteRow(int row);                                  // does nothing with two rows or fewer
    void setEntries(const std::vector<QStringList>& entries); // rows 1.. then one empty row; the heading stays
    std::vector<QStringList> entries() const;                 // rows whose cell 0 is not empty, in order
    // Rows 1 to last as the grid holds them, without a copy; valid until the grid changes.
    std::span<const QStringList> bodyRows() const;
    // Every row, the heading first: what setAllRows puts back exactly.
    const std::vector<QStringList>& allRows() const { return m_model->allRows(); }
    void setAllRows(std::vector<QStringList> rows);
    quint64 revision() const { return m_model->revision(); }

    // The cell becomes current and scrolled into view, with the focus on the grid.
    void showCell(int column, int row);
    // A conversion of one cell's text: when it fails, the cell is shown first, so the message
    // that follows points at it.
    template <typename Convert>
    auto convertCell(int column, int row, Convert&& convert) -> decltype(convert(QString()))
    {
        try {
            return convert(cell(column, row));
        } catch (...) {
            showCell(column, row);
            throw;
        }
    }

    // Work on the grid's rows: when it fails at one cell, that cell is shown first likewise.
    template <typename Work>
    auto showingFailedCell(Work&& work) -> decltype(work())
    {
        try {
            return work();
        } catch (const CellFailure& failure) {
            showCell(failure.column(), failure.row());
            throw;
        }
    }

signals:
    void changed(); // the revision moved on

protected:
    // Tab in an open cell editor leaves the grid, as Tab does on the grid itself.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool viewportEvent(QEvent* event) override;

private:
    void fill(std::vector<QStringList> rows);
    void fitHeadings();
    QModelIndex viewIndex(int column, int row) const;
    int gridRowOf(const QModelIndex& viewIndex) const;

    StringGridModel* m_model;
    QAbstractProxyModel* m_look;
    QSortFilterProxyModel* m_sorted = nullptr;
};

// Writes the grid's table as a line file; the cell that stopped the save becomes current.
void writeGridLineFile(StringGrid& grid, const QString& path);

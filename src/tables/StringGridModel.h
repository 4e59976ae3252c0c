#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <set>
#include <vector>

// Text cells addressed by (column, row). Row 0 is the heading: it is drawn as the header
// and can be neither selected nor edited.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringGridModel(int columns, QObject* parent = nullptr);

    int columns() const { return m_columns; }
    int gridRows() const { return static_cast<int>(m_rows.size()); }
    void setGridRows(int rows);
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    void setAll(std::vector<QStringList> rows); // every mark cleared
    void removeGridRow(int row);
    const std::vector<QStringList>& allRows() const { return m_rows; } // the heading first
    void clearAll();                                                   // every cell empty, with one signal for all of them
    // Counts every change of a cell below the heading or of the row count, so a holder of an
    // earlier state can tell; marks do not count.
    quint64 revision() const { return m_revision; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    bool editable = false;
    std::set<int> numberColumns; // drawn right-aligned, sorted by value

    // Marked rows stand out until the marks are cleared; a mark moves with its row. The view
    // decides how they stand out: the model answers MarkedRole.
    static constexpr int MarkedRole = Qt::UserRole + 1;
    void setMarked(int row, bool marked);
    bool isMarked(int row) const;
    void clearMarks();

signals:
    // The revision moved on.
    void changed();

private:
    void noteChange();

    int m_columns;
    std::vector<QStringList> m_rows;
    std::vector<char> m_marks; // one per row
    quint64 m_revision = 0;
};

#include "merge/view/ConflictGrid.h"

#include "merge/view/ChoiceDelegate.h"
#include "merge/view/ConflictTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>

ConflictGrid::ConflictGrid(ConflictTableModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setObjectName(QStringLiteral("ConflictGrid"));
    setModel(model);
    setItemDelegateForColumn(ConflictTableModel::ChoiceColumn, new ChoiceDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // the choice opens by the keys below or a double click
    setTabKeyNavigation(false);                         // Tab goes on to the buttons
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setColumnWidth(ConflictTableModel::PlaceColumn, 170);
    for (int column : {ConflictTableModel::BaseColumn, ConflictTableModel::MineColumn, ConflictTableModel::ServerColumn})
        setColumnWidth(column, 180);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setMinimumSectionSize(60);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { openChoices(index.row()); });
    if (model->rowCount() > 0)
        setCurrentIndex(model->index(0, ConflictTableModel::ChoiceColumn));
}

void ConflictGrid::fitRowsToTexts()
{
    resizeRowsToContents();
    const int tallest =
        fontMetrics().lineSpacing() * MostLinesShown + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (rowHeight(row) > tallest)
            setRowHeight(row, tallest);
    }
}

void ConflictGrid::openChoices(int row)
{
    const QModelIndex cell = m_model->index(row, ConflictTableModel::ChoiceColumn);
    if (!cell.isValid())
        return;
    setCurrentIndex(cell);
    edit(cell);
}

void ConflictGrid::pickForCurrentRow(int choice)
{
    const int row = currentIndex().row();
    if (row < 0 || !m_model->setPick(row, choice))
        return;
    if (choice != ConflictTableModel::NoPick && row + 1 < m_model->rowCount())
        setCurrentIndex(m_model->index(row + 1, ConflictTableModel::ChoiceColumn));
}

void ConflictGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && key >= Qt::Key_1 && key <= Qt::Key_9) {
        pickForCurrentRow(key - Qt::Key_1);
        return;
    }
    if (plain && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
        pickForCurrentRow(ConflictTableModel::NoPick);
        return;
    }
    if (plain && (key == Qt::Key_F2 || key == Qt::Key_Space)) {
        openChoices(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}

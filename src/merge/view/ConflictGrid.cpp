#include "merge/view/ConflictGrid.h"

#include "merge/view/ChoiceDelegate.h"
#include "merge/view/ConflictTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

// A text cell no taller than ConflictGrid::MostLinesShown lines.
class LimitedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        constexpr int CellMargins = 4; // above and below the text, as the style pads a line
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(
            std::min(size.height(), option.fontMetrics.lineSpacing() * ConflictGrid::MostLinesShown + CellMargins));
        return size;
    }
};

} // namespace

ConflictGrid::ConflictGrid(ConflictTableModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setObjectName(QStringLiteral("ConflictGrid"));
    setModel(model);
    setItemDelegate(new LimitedHeightDelegate(this));
    setItemDelegateForColumn(ConflictTableModel::ChoiceColumn, new ChoiceDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // the choice opens by the keys below or a double click
    setTabKeyNavigation(false);                         // Tab goes on to the buttons
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel); // rows of many heights scroll evenly
    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Stretch);
    columns->setSectionResizeMode(ConflictTableModel::PlaceColumn, QHeaderView::Interactive);
    setColumnWidth(ConflictTableModel::PlaceColumn, 150);
    // Fitted when the widths change, not at every change of a cell as ResizeToContents would:
    // a key pressed in a long list stays quick.
    connect(columns, &QHeaderView::sectionResized, this, &ConflictGrid::fitRowsSoon);
    connect(model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& first) { resizeRowToContents(first.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { openChoices(index.row()); });
    if (model->rowCount() > 0)
        setCurrentIndex(model->index(0, ConflictTableModel::ChoiceColumn));
}

void ConflictGrid::fitRowsSoon()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        resizeRowsToContents();
    });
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
    // The choice's text may have made its row taller: the scroll range follows first.
    updateGeometries();
    scrollTo(currentIndex());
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

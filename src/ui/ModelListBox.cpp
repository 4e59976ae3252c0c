#include "ui/ModelListBox.h"

#include "ui/ActivationRepaint.h"

#include <QFocusEvent>
#include <QItemSelectionModel>

ModelListBox::ModelListBox(QWidget* parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListView::activated, this, [this](const QModelIndex& index) {
        if (!selectionModel()->isSelected(index))
            setCurrentRow(index.row());
    });
}

void ModelListBox::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    followSelection();
}

// The selection model's signals are not the view's: a signal blocker on the list holds back
// only what is passed on here, so programmatic changes under one pick nothing.
void ModelListBox::followSelection()
{
    if (QItemSelectionModel* selection = selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] {
            if (!signalsBlocked() && hasSelection())
                emit picked();
        });
}

int ModelListBox::count() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int ModelListBox::currentRow() const
{
    return currentIndex().row();
}

void ModelListBox::setCurrentRow(int row)
{
    if (!model())
        return;
    selectionModel()->setCurrentIndex(model()->index(row, 0, rootIndex()), QItemSelectionModel::ClearAndSelect);
}

QString ModelListBox::text(int row) const
{
    return model() ? model()->index(row, 0, rootIndex()).data().toString() : QString();
}

QStringList ModelListBox::texts() const
{
    QStringList items;
    const int rows = count();
    items.reserve(rows);
    for (int row = 0; row < rows; ++row)
        items.append(text(row));
    return items;
}

bool ModelListBox::hasSelection() const
{
    return selectionModel() && selectionModel()->hasSelection();
}

void ModelListBox::focusInEvent(QFocusEvent* event)
{
    const bool hadCurrent = currentIndex().isValid();
    QListView::focusInEvent(event);
    // The view makes its first item current on focus; here that would look like a choice.
    if (!hadCurrent && currentIndex().isValid() && !hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

bool ModelListBox::viewportEvent(QEvent* event)
{
    if (!isActivationChange(event))
        return QListView::viewportEvent(event);
    viewport()->update(activationDependentRegion(*this, visualRegionForSelection(selectionModel()->selection())));
    // Past the item view's own handling, which repaints the whole list.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    return QAbstractScrollArea::viewportEvent(event);
}

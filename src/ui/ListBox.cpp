#include "ui/ListBox.h"

#include "ui/ActivationRepaint.h"

#include <QFocusEvent>
#include <QItemSelectionModel>

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Programmatic changes run under a signal blocker, so only the user's picks get here.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectedItems().isEmpty())
            emit picked();
    });
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (!item->isSelected())
            setCurrentItem(item);
    });
}

void ListBox::focusInEvent(QFocusEvent* event)
{
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    // The view makes its first item current on focus; here that would look like a choice.
    if (!hadCurrent && currentIndex().isValid() && selectedItems().isEmpty())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

bool ListBox::viewportEvent(QEvent* event)
{
    if (!isActivationChange(event))
        return QListWidget::viewportEvent(event);
    viewport()->update(activationDependentRegion(*this, visualRegionForSelection(selectionModel()->selection())));
    // Past the item view's own handling, which repaints the whole list.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    return QAbstractScrollArea::viewportEvent(event);
}

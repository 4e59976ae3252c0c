/*
 * Reads, refills and picks from list widgets, combo boxes and model-backed lists through one set
 * of overloads. Both refillItems compare the old and new texts with RowChange, then either replace
 * everything or only the differing middle rows. Both selectedItem functions turn "nothing
 * selected" into row -1 and leave it to itemAt to throw the index error.
 */
#include "ui/ListItems.h"

#include "core/Failure.h"
#include "ui/ModelListBox.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QStringListModel>

#include <algorithm>

QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    items.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        items.append(list->item(row)->text());
    return items;
}

QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    items.reserve(combo->count());
    for (int index = 0; index < combo->count(); ++index)
        items.append(combo->itemText(index));
    return items;
}

QStringList itemsOf(const ModelListBox* list)
{
    return list->texts();
}

void setItems(QComboBox* combo, const QStringList& items)
{
    auto* model = qobject_cast<QStringListModel*>(combo->model());
    // A model set here earlier is reused, so later calls only swap its strings.
    if (!model) {
        model = new QStringListModel(combo);
        combo->setModel(model);
    }
    model->setStringList(items);
}

namespace {

// The rows that differ between what a list shows and what it is to show: the same head and
// tail stay.
struct RowChange {
    int from = 0;
    int removed = 0;
    QStringList added;

    RowChange(const QStringList& shown, const QStringList& items)
    {
        const qsizetype shorter = std::min(shown.size(), items.size());
        qsizetype head = 0;
        while (head < shorter && shown[head] == items[head])
            ++head;
        qsizetype tail = 0;
        // The tail may not reach into the head, or repeated texts would be counted twice: for A A
        // shown and A wanted, head is 1, tail stays 0 and one row is removed. For A B C D turning
        // into A X D, head and tail are 1, so from is 1, removed is 2 and added is X.
        while (tail < shorter - head && shown[shown.size() - 1 - tail] == items[items.size() - 1 - tail])
            ++tail;
        from = int(head);
        removed = int(shown.size() - head - tail);
        added = items.mid(head, items.size() - head - tail);
    }
    // Item by item is dearer than afresh once much has changed.
    bool afresh(const QStringList& items) const
    {
        // Up to 64 changed rows are always replaced singly; with 1000 items the limit is 125, so
        // 126 changes refill the list.
        return removed + added.size() > std::max<qsizetype>(64, items.size() / 8);
    }
};

} // namespace

void refillItems(QListWidget* list, const QStringList& items, const QStringList* shown)
{
    // A remembered list of another length cannot match the rows, so the items are read back
    // instead.
    const RowChange change(shown && shown->size() == list->count() ? *shown : itemsOf(list), items);
    if (change.afresh(items)) {
        list->clear();
        list->addItems(items);
        return;
    }
    // Nothing current or selected, as an emptied list has; the scrolling stays, as it does there.
    list->selectionModel()->reset();
    // Goes from the bottom up so that the rows still to be removed keep their numbers. takeItem
    // hands over ownership, hence the delete.
    for (int row = change.from + change.removed - 1; row >= change.from; --row)
        delete list->takeItem(row);
    if (!change.added.isEmpty())
        list->insertItems(change.from, change.added);
    // Again, since removing and inserting rows can make an item current; reset() emits no signals.
    list->selectionModel()->reset();
}

void refillItems(ModelListBox* list, const QStringList& items)
{
    auto* model = qobject_cast<QStringListModel*>(list->model());
    Q_ASSERT(model);
    const RowChange change(model->stringList(), items);
    if (change.afresh(items)) {
        model->setStringList(items);
        return;
    }
    list->selectionModel()->reset();
    if (change.removed > 0)
        model->removeRows(change.from, change.removed);
    if (!change.added.isEmpty()) {
        // The new rows come in empty and get their texts one by one below.
        model->insertRows(change.from, int(change.added.size()));
        for (int i = 0; i < change.added.size(); ++i)
            model->setData(model->index(change.from + i), change.added[i]);
    }
    list->selectionModel()->reset();
}

QString itemAt(const QListWidget* list, int row)
{
    if (row < 0 || row >= list->count())
        throw listIndexError(row);
    return list->item(row)->text();
}

QString itemAt(const ModelListBox* list, int row)
{
    if (row < 0 || row >= list->count())
        throw listIndexError(row);
    return list->text(row);
}

QString selectedItem(const QListWidget* list)
{
    // A current item that Ctrl+click deselected is no selection.
    const QListWidgetItem* current = list->currentItem();
    return itemAt(list, current && current->isSelected() ? list->currentRow() : -1);
}

QString selectedItem(const ModelListBox* list)
{
    const QModelIndex current = list->currentIndex();
    const bool selected = current.isValid() && list->selectionModel()->isSelected(current);
    return itemAt(list, selected ? current.row() : -1);
}

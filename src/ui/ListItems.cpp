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
    if (!model) {
        model = new QStringListModel(combo);
        combo->setModel(model);
    }
    model->setStringList(items);
}

void refillItems(QListWidget* list, const QStringList& items, const QStringList* filled)
{
    const QStringList shown = filled && filled->size() == list->count() ? *filled : itemsOf(list);
    const qsizetype shorter = std::min(shown.size(), items.size());
    qsizetype head = 0;
    while (head < shorter && shown[head] == items[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && shown[shown.size() - 1 - tail] == items[items.size() - 1 - tail])
        ++tail;
    const int from = int(head);
    const int removed = int(shown.size() - head - tail);
    const QStringList added = items.mid(head, items.size() - head - tail);
    // Item by item is dearer than afresh once much has changed.
    if (removed + added.size() > std::max<qsizetype>(64, items.size() / 8)) {
        list->clear();
        list->addItems(items);
        return;
    }
    // Nothing current or selected, as an emptied list has; the scrolling stays, as it does there.
    list->selectionModel()->reset();
    for (int row = from + removed - 1; row >= from; --row)
        delete list->takeItem(row);
    if (!added.isEmpty())
        list->insertItems(from, added);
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

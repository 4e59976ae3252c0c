#include "ui/ListItems.h"

#include "core/Failure.h"
#include "ui/ModelListBox.h"

#include <QComboBox>
#include <QListWidget>
#include <QStringListModel>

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

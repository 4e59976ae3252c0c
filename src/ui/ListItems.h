#pragma once

#include <QStringList>

class QComboBox;
class ModelListBox;
class QListWidget;

// The items of a list as texts, and the selected one the way the program's lists give it.
QStringList itemsOf(const QListWidget* list);
QStringList itemsOf(const QComboBox* combo);
QStringList itemsOf(const ModelListBox* list);

// Replaces the combo box's items in one step, the list shared rather than copied item by item:
// for the member lists' thousands of names. The box keeps a plain text model from then on.
void setItems(QComboBox* combo, const QStringList& items);

// The list shows `items` afterwards as if it had been emptied and filled with them: nothing
// current or selected, and no pick. Only the rows that differ are replaced, so refilling
// thousands of names where a few changed costs a few items, not thousands. `shown`, when given,
// is what the list was last filled with, which spares reading its items back.
void refillItems(QListWidget* list, const QStringList& items, const QStringList* shown = nullptr);
// The same for a list over a plain text model of its own, whose rows change as the items would.
void refillItems(ModelListBox* list, const QStringList& items);

// The item at `row`; "List index out of bounds (row)" when the list has none there.
QString itemAt(const QListWidget* list, int row);
QString itemAt(const ModelListBox* list, int row);

// The selected item; the list's index error when nothing is selected.
QString selectedItem(const QListWidget* list);
QString selectedItem(const ModelListBox* list);

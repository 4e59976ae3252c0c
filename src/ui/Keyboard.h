#pragma once

#include <QList>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QLineEdit;
class QTabWidget;
class QWidget;

// The keyboard as a Windows user expects it, one helper per habit.

// Tab goes through the widgets in this order (the order they are laid out in).
void setTabOrderChain(const QList<QWidget*>& widgets);

// Enter in the last field of a small form presses its main button.
void pressOnEnter(QLineEdit* field, QAbstractButton* button);

// Escape closes (hides) a secondary window.
void closeOnEscape(QWidget* window);

// The Delete key in a list presses the list's remove button, when that button is enabled.
void removeOnDelete(QAbstractItemView* list, QAbstractButton* removeButton);

// Ctrl+Tab / Ctrl+PageDown and Ctrl+Shift+Tab / Ctrl+PageUp switch the pages from any control
// of the window, grids and text boxes included.
void switchPagesFromAnywhere(QWidget* window, QTabWidget* pages);

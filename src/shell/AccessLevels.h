#pragma once

#include <QtGlobal>

class QWidget;

// Switches buttons, grid editing and the news text of the main window and the catalogue
// editor for a rights level; any other value changes nothing.
void ApplyAccessLevel(QWidget* mainWindow, QWidget* catalogueEditor, quint8 level);

#include "shell/AccessLevels.h"

void ApplyAccessLevel(QWidget* mainWindow, QWidget* catalogueEditor, quint8 level)
{
    Q_UNUSED(mainWindow);
    Q_UNUSED(catalogueEditor);
    Q_UNUSED(level);
}

/*
 * Creates the FTP status label with its hint, and rewrites its caption after a save.
 */
#include "ui/StatusLabel.h"

#include "ui/Controls.h"
#include "ui/Hints.h"

#include <QLabel>

QLabel* makeFtpStatusLabel(QWidget* parent, const QString& name, const QString& startCaption)
{
    QLabel* label = makeLabel(parent, name, startCaption);
    setHint(label, QStringLiteral("Статус FTP"));
    return label;
}

void showFileSaved(QLabel* label, const QString& fileName)
{
    // Replaces the whole caption, not just the state part.
    label->setText(QStringLiteral("Статус: файл %1 сохранён").arg(fileName));
}

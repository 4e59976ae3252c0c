/*
 * Shows message boxes through a Dialogs object, under a title taken from the running executable's
 * file name.
 */
#include "ui/ErrorBox.h"

#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

QString applicationTitleFor(const QString& executablePath)
{
    // "tools/PLANNER.v2.exe" gives "PLANNER" here and "Planner" below; a name that begins with a
    // full stop gives an empty title.
    const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle()
{
    return applicationTitleFor(QCoreApplication::applicationFilePath());
}

QString withFullStop(const QString& message)
{
    // Text ending in "!" or ")" stays as it is, since both sort before the full stop.
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void showStandardError(Dialogs& dialogs, QWidget* owner, const QString& message)
{
    dialogs.message(owner, applicationTitle(), withFullStop(message), BoxIcon::Error);
}

void showPlainMessage(Dialogs& dialogs, QWidget* owner, const QString& text)
{
    dialogs.message(owner, applicationTitle(), text, BoxIcon::None);
}

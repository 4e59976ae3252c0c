#pragma once

#include <QString>

class Dialogs;
class QWidget;

// The executable's file name up to its first full stop, every letter after the first in lower case.
QString applicationTitleFor(const QString& executablePath);
QString applicationTitle();

// A full stop is appended when the message's last character sorts after ".".
QString withFullStop(const QString& message);

// The standard error box: the application title, the error icon, an OK button.
void showStandardError(Dialogs& dialogs, QWidget* owner, const QString& message);

// A plain message: the application title as caption, no icon.
void showPlainMessage(Dialogs& dialogs, QWidget* owner, const QString& text);

#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace StatusTexts {
inline const QString Free = QStringLiteral("Статус: свободен");
inline const QString Plain = QStringLiteral("Статус");
}

// The label on each tab with transfer buttons that shows where the current FTP operation stands.
QLabel* makeFtpStatusLabel(QWidget* parent, const QString& name, const QString& startCaption = StatusTexts::Free);

// A save tells on its tab's status label that the file is stored.
void showFileSaved(QLabel* label, const QString& fileName);

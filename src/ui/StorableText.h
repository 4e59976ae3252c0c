#pragma once

#include <QStringList>

#include <vector>

class Dialogs;
class QWidget;

// Every stored text is code page 1251, and a character it lacks is stored as "?". Before a
// save that would do so, the user learns which characters those are and decides; on "No"
// nothing is saved and the text on screen stays as typed.
// True when every text fits or the user chose to save with "?".
bool agreeToStoreUnstorable(Dialogs& dialogs, QWidget* owner, const QStringList& texts);
bool agreeToStoreUnstorable(Dialogs& dialogs, QWidget* owner, const std::vector<QStringList>& rows);

namespace UnstorableQuestion {
inline const QString Caption = QStringLiteral("Символы не сохранятся");
}

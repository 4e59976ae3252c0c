#pragma once

#include <QStringList>

class QCoreApplication;

// Qt's own texts (standard buttons, text-field menus, dialogs) in Russian. The file is looked
// for in Qt's translations folder, then in a "translations" folder beside the executable, as
// the Windows package ships it. Without it the program goes on in Qt's English.
bool installQtTranslations(QCoreApplication& application);

// The folders searched, in order.
QStringList qtTranslationFolders();

/*
 * Starts the Qt application, builds the windows over the folder of the executable and runs the
 * event loop.
 */
#include "shell/KeychainCredentialStore.h"
#include "shell/ProgramWindows.h"
#include "shell/MainWindow.h"
#include "ui/Dialogs.h"
#include "ui/Hints.h"
#include "ui/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    installHintSettings(application);
    installQtTranslations(application);

    // Declared before the windows that use them, so they are destroyed after them.
    QtDialogs dialogs;
    KeychainCredentialStore credentials;
    ProgramWindows windows(QCoreApplication::applicationDirPath(), dialogs, credentials);
    windows.form1->show();
    return application.exec();
}

#include "shell/MainWindow.h"

#include "shell/SettingsTab.h"
#include "staff/StaffAccounts.h"
#include "staff/StaffSignInCheck.h"
#include "ui/AppContext.h"
#include "ui/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>

void MainWindow::Button39Click()
{
    if (m_staffCheck->isRunning())
        return; // the button is off meanwhile; a click queued before that counts for nothing
    // Read at every sign-in, so accounts set with tevrin-staff count without a restart.
    const QString user = settingsPage->staffNickEdit->text();
    const QString password = settingsPage->staffPasswordEdit->text();
    // Whoever sits down next must not find the password ready for "Ок".
    settingsPage->staffPasswordEdit->clear();
    const StaffAccounts accounts = StaffAccounts::load(StaffAccounts::fileIn(m_context.folder.root()));
    settingsPage->staffSignInButton->setEnabled(false);
    m_staffCheck->start(accounts, user, password, [this](StaffSignInCheck::Outcome outcome) {
        settingsPage->staffSignInButton->setEnabled(true);
        applyStaffSignIn(outcome.moderator, outcome.administrator);
    });
}

void MainWindow::applyStaffSignIn(bool moderator, bool administrator)
{
    if (moderator) {
        m_context.dialogs.message(this, QStringLiteral("Внимание! Все опции разрешены!"),
            QStringLiteral("Вы вошли как Модератор, теперь вам доступны абсолютно все опции."), BoxIcon::Information);
        m_context.state.accessLevel = AccessLevels::Moderator;
    }
    if (administrator) {
        m_context.dialogs.message(this, QStringLiteral("Внимание! Некоторые опции разрешены!"),
            QStringLiteral("Вы вошли как Администратор, теперь вам доступны все необходимые "
                           "вам опции."),
            BoxIcon::Information);
        m_context.state.accessLevel = AccessLevels::Administrator;
    }
    ApplyAccessLevel(m_context.state.accessLevel);
}

bool MainWindow::staffSignInRunning() const
{
    return m_staffCheck->isRunning();
}

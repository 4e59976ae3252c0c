#include "shell/TForm1.h"

#include "shell/SettingsTab.h"
#include "shell/StaffAccounts.h"
#include "ui/AppContext.h"
#include "ui/Dialogs.h"

#include <QLineEdit>

void TForm1::Button39Click()
{
    // Read at every sign-in, so accounts set with tevrin-staff count without a restart.
    const QString user = TabSheet7->Edit20->text();
    const QString password = TabSheet7->Edit21->text();
    // Whoever sits down next must not find the password ready for "Ок".
    TabSheet7->Edit21->clear();
    const StaffAccounts accounts = StaffAccounts::load(StaffAccounts::fileIn(m_context.folder.root()));
    if (accounts.matches(StaffRole::Moderator, user, password)) {
        m_context.dialogs.message(this, QStringLiteral("Внимание! Все опции разрешены!"),
                                  QStringLiteral("Вы вошли как Модератор, теперь вам доступны абсолютно все опции."),
                                  BoxIcon::Information);
        m_context.state.accessLevel = AccessLevels::Moderator;
    }
    if (accounts.matches(StaffRole::Administrator, user, password)) {
        m_context.dialogs.message(this, QStringLiteral("Внимание! Некоторые опции разрешены!"),
                                  QStringLiteral("Вы вошли как Администратор, теперь вам доступны все необходимые "
                                                 "вам опции."),
                                  BoxIcon::Information);
        m_context.state.accessLevel = AccessLevels::Administrator;
    }
    ApplyAccessLevel(m_context.state.accessLevel);
}

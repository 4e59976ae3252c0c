/*
 * Builds the form for a new member and turns its fields into a stored profile. The constructor
 * creates the controls, lays them out in a grid and ties the button to Button1Click. That handler
 * checks the nick and asks about text that cannot be stored before anything is written. It then
 * creates the profile, refreshes the lists, closes the window and announces the nick through
 * accountCreated.
 */
#include "members/view/CreateAccountWindow.h"

#include "members/PasswordNumber.h"
#include "members/NickRule.h"
#include "members/ProfileSave.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"
#include "ui/StorableText.h"
#include "ui/WindowPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CreateAccountWindow::CreateAccountWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, OwnedWindowFlags), m_context(context)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Создать аккаунт"));

    nickEdit = makeEdit(this, QStringLiteral("Edit1"));
    passwordEdit = makeEdit(this, QStringLiteral("Edit2"), true);
    professionEdit = makeEdit(this, QStringLiteral("Edit3"));
    aboutMemo = makeMemo(this, QStringLiteral("Memo1"));
    createButton = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Создать"));

    QLabel* nickLabel = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Ваш ник"), nickEdit);
    setBold(nickLabel);
    QLabel* passwordLabel = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Пароль (цыфры)"), passwordEdit);
    setBold(passwordLabel);

    auto* layout = new QGridLayout(this);
    layout->addWidget(nickLabel, 0, 0);
    layout->addWidget(nickEdit, 0, 1);
    layout->addWidget(passwordLabel, 1, 0);
    layout->addWidget(passwordEdit, 1, 1);
    layout->addWidget(makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Профа"), professionEdit), 2, 0);
    layout->addWidget(professionEdit, 2, 1);
    layout->addWidget(makeLabel(this, QStringLiteral("Label4"), QStringLiteral("О себе"), aboutMemo), 3, 0, 1, 2);
    layout->addWidget(aboutMemo, 4, 0, 1, 2);
    layout->addWidget(createButton, 5, 0, 1, 2);
    closeOnEscape(this);

    m_context.onFileChangeClick(createButton, [this] { Button1Click(); });
}

void CreateAccountWindow::Button1Click()
{
    // The password goes into the profile as the number passwordNumber makes of the text, the same
    // conversion that sign-in applies to its own field.
    const qint64 password = passwordNumber(passwordEdit->text());
    if (const std::optional<QString> refusal = nickRefusal(nickEdit->text())) {
        m_context.dialogs.message(this, NickRule::Caption, *refusal, BoxIcon::Error);
        return;
    }
    if (!agreeToStoreUnstorable(m_context.dialogs, this, {aboutMemo->toPlainText(), professionEdit->text()}))
        return;
    MemberProfile profile;
    profile.setNick(nickEdit->text());
    profile.setPasswordNumber(password);
    // The memo can hold several lines, so its text passes through toFieldText; the profession
    // comes from a one-line edit and is set as typed.
    profile.setText(MemberProfile::About, toFieldText(aboutMemo->toPlainText()));
    profile.setText(MemberProfile::Profession, professionEdit->text());
    const QString nick = nickEdit->text();
    createMemberProfile(m_context.folder, nick, profile);
    m_context.refreshLists();
    // Closing comes before the signal because MembersTab answers it by moving the focus to its
    // password field.
    close();
    emit accountCreated(nick);
    // The box belongs to the main window, as this one is already closed.
    m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Создать аккаунт"),
        QStringLiteral("Аккаунт %1 создан. Введите пароль и нажмите \"Войти\".").arg(nick), BoxIcon::Information);
}

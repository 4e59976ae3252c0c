#include "members/view/CreateAccountWindow.h"

#include "core/TextConversions.h"
#include "members/NickRule.h"
#include "members/ProfileSave.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"
#include "ui/StorableText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CreateAccountWindow::CreateAccountWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Создать аккаунт"));

    Edit1 = makeEdit(this, QStringLiteral("Edit1"));
    Edit2 = makeEdit(this, QStringLiteral("Edit2"), true);
    Edit3 = makeEdit(this, QStringLiteral("Edit3"));
    Memo1 = makeMemo(this, QStringLiteral("Memo1"));
    Button1 = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Создать"));

    QLabel* nickLabel = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Ваш ник"), Edit1);
    setBold(nickLabel);
    QLabel* passwordLabel = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Пароль (цыфры)"), Edit2);
    setBold(passwordLabel);

    auto* layout = new QGridLayout(this);
    layout->addWidget(nickLabel, 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(passwordLabel, 1, 0);
    layout->addWidget(Edit2, 1, 1);
    layout->addWidget(makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Профа"), Edit3), 2, 0);
    layout->addWidget(Edit3, 2, 1);
    layout->addWidget(makeLabel(this, QStringLiteral("Label4"), QStringLiteral("О себе"), Memo1), 3, 0, 1, 2);
    layout->addWidget(Memo1, 4, 0, 1, 2);
    layout->addWidget(Button1, 5, 0, 1, 2);
    closeOnEscape(this);

    m_context.onFileChangeClick(Button1, [this] { Button1Click(); });
}

void CreateAccountWindow::Button1Click()
{
    const qint64 password = textToInt64(Edit2->text());
    if (const std::optional<QString> refusal = nickRefusal(Edit1->text())) {
        m_context.dialogs.message(this, NickRule::Caption, *refusal, BoxIcon::Error);
        return;
    }
    if (!agreeToStoreUnstorable(m_context.dialogs, this, {Memo1->toPlainText(), Edit3->text()}))
        return;
    MemberProfile profile;
    profile.setNick(Edit1->text());
    profile.setPasswordNumber(password);
    profile.setText(MemberProfile::About, toFieldText(Memo1->toPlainText()));
    profile.setText(MemberProfile::Profession, Edit3->text());
    const QString nick = Edit1->text();
    createMemberProfile(m_context.folder, nick, profile);
    m_context.refreshLists();
    close();
    emit accountCreated(nick);
    m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Создать аккаунт"),
        QStringLiteral("Аккаунт %1 создан. Введите пароль и нажмите \"Войти\".").arg(nick), BoxIcon::Information);
}

#include "members/view/MembersTab.h"

#include "core/Failure.h"
#include "core/TextConversions.h"
#include "members/view/MainCaptions.h"
#include "members/NickRule.h"
#include "members/view/CreateAccountWindow.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"
#include "ui/Hints.h"
#include "ui/Keyboard.h"
#include "ui/ListBox.h"
#include "ui/ListItems.h"
#include "ui/StatusLabel.h"
#include "ui/StorableText.h"
#include "tables/DocumentRevision.h"
#include "ui/UnsavedChanges.h"
#include "ui/UnsavedWork.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const char* const EquipmentLabels[MemberProfile::ShownEquipmentSlots] = {"Головной убор", "Верх", "Низ", "Перчатки",
    "Боты", "Кольцо1", "Кольцо2", "Серьга1", "Серьга2", "Ожерелье", "Тату", "Бельё", "Пуха"};

const QString EquipmentHint = QStringLiteral("после того, как вы успешно зайдёте в программу, вы сможете "
                                             "редактировать эти поля заносив туда свои данные");
const QString InfoHint = QStringLiteral("Вы сможете изменить это поле только полсле того, как войдёте в программу");

} // namespace

MembersTab::MembersTab(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_remembered(context.folder, context.credentials),
      m_profile(new DocumentRevision(this)),
      m_changes(new UnsavedChanges(QStringLiteral("Профиль на вкладке \"Соклановцы\" изменён и не сохранён."), this))
{
    m_changes->follow(m_profile);
    setObjectName(QStringLiteral("TabSheet1"));
    makeSignInFields();
    makeProfileFields();
    makeLayout();
    LockProfileFields();
    connectHandlers();
    followLists();
}

void MembersTab::followLists()
{
    const ProgramState& state = m_context.state;
    connect(&state.memberNicks, &QAbstractItemModel::modelReset, this, [this] {
        ListBox1->clear();
        ListBox1->addItems(m_context.state.memberNicks.stringList());
    });
    connect(&state, &ProgramState::listsRefreshed, this, &MembersTab::reselectShownMember);
}

void MembersTab::makeSignInFields()
{
    Edit1 = makeEdit(this, QStringLiteral("Edit1"));
    setHint(Edit1, QStringLiteral("Это поле используется для ввода своего логина входа в программу"));
    CheckBox1 = makeCheckBox(this, QStringLiteral("CheckBox1"), QStringLiteral("Запомнить"));
    setHint(CheckBox1, QStringLiteral("Если поставить эту галочку, программа сама заполнит поля \"Логин\" и "
                                      "\"Пароль\" при следующем запуске"));
    Edit2 = makeEdit(this, QStringLiteral("Edit2"), true);
    setHint(Edit2, QStringLiteral("Это поле используется для ввода своего пароля входа в программу"));
    Button1 = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Войти"), true);
    setHint(Button1, QStringLiteral("Заполнив поля \"Логин\" и \"Пароль\", нажмите эту кнопку, чтобы войти в "
                                    "программу и редактировать свою инфу"));
    Button2 = makeButton(this, QStringLiteral("Button2"), QStringLiteral("Создать"));
    setHint(Button2, QStringLiteral("Когда вы заметите что вас нет в списке, то нажмите эту кнопку, для того, "
                                    "чтобы создать свой аккаунт"));
    Button3 = makeButton(this, QStringLiteral("Button3"), QStringLiteral("Удалить"));
    setHint(Button3, QStringLiteral("При нажатии этой кнопки вы можете удалить не нужный вам аккаунт другого "
                                    "соклановца, но вы потом не сможете видеть его инфу"));
    Button4 = makeButton(this, QStringLiteral("Button4"), QStringLiteral("Изменить логин"));
    setHint(Button4, QStringLiteral("Для быстрой смены своего логина входа в программу нажмите эту кнопку"));
    Button15 = makeButton(this, QStringLiteral("Button15"), QStringLiteral("Изменить пароль"));
    setHint(Button15, QStringLiteral("Для быстрой смены своего пароля входа в программу нажмите эту кнопку"));

    ListBox1 = makeListBox(this, QStringLiteral("ListBox1"));
    Button9 = makeButton(this, QStringLiteral("Button9"), QStringLiteral("Обновить"));
    setHint(Button9, QStringLiteral("Нажав на эту кнопку вы сможете обновить данные в списках соклановцев"));
    Button8 = makeButton(this, QStringLiteral("Button8"), QStringLiteral("Загрузить из сервера"));
    setHint(Button8, QStringLiteral("Вы можете загрузить существующие профили соклановцев из сервера для дальнейшего "
                                    "просмотра их инфы"));
    Button13 = makeButton(this, QStringLiteral("Button13"), QStringLiteral("Выгрузить на сервер"));
    setHint(Button13, QStringLiteral("Вы можете выгрузить свою инфу на сервер для того, чтобы её смогли увидеть "
                                     "соклановцы без возможности её редактирования"));
    Label40 = makeFtpStatusLabel(this, QStringLiteral("Label40"));
}

void MembersTab::makeProfileFields()
{
    GroupBox1 = makeGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Экипировка"));
    auto* equipmentLayout = new QGridLayout(GroupBox1);
    for (int slot = 0; slot < MemberProfile::ShownEquipmentSlots; ++slot) {
        const QString name = QStringLiteral("Edit%1").arg(6 + slot);
        QLineEdit* edit = makeEdit(GroupBox1, name);
        setHint(edit, EquipmentHint);
        equipmentLayout->addWidget(
            makeLabel(GroupBox1, name + QStringLiteral("Label"), QString::fromUtf8(EquipmentLabels[slot]), edit), slot, 0);
        equipmentLayout->addWidget(edit, slot, 1);
        m_equipment[slot] = edit;
    }
    equipmentLayout->setRowStretch(MemberProfile::ShownEquipmentSlots, 1); // the labels stay beside their fields
    Edit6 = m_equipment[0];
    Edit7 = m_equipment[1];
    Edit8 = m_equipment[2];
    Edit9 = m_equipment[3];
    Edit10 = m_equipment[4];
    Edit11 = m_equipment[5];
    Edit12 = m_equipment[6];
    Edit13 = m_equipment[7];
    Edit14 = m_equipment[8];
    Edit15 = m_equipment[9];
    Edit16 = m_equipment[10];
    Edit17 = m_equipment[11];
    Edit18 = m_equipment[12];

    GroupBox2 = makeGroupBox(this, QStringLiteral("GroupBox2"), QStringLiteral("Инфо"));
    Memo1 = makeMemo(GroupBox2, QStringLiteral("Memo1"));
    setHint(Memo1, InfoHint);
    Edit5 = makeEdit(GroupBox2, QStringLiteral("Edit5"));
    setHint(Edit5, InfoHint);
    Edit4 = makeEdit(GroupBox2, QStringLiteral("Edit4"));
    setHint(Edit4, InfoHint);
    auto* infoLayout = new QGridLayout(GroupBox2);
    infoLayout->addWidget(makeLabel(GroupBox2, QStringLiteral("Memo1Label"), QStringLiteral("О себе"), Memo1), 0, 0);
    infoLayout->addWidget(Memo1, 1, 0, 1, 2);
    infoLayout->addWidget(makeLabel(GroupBox2, QStringLiteral("Edit5Label"), QStringLiteral("Профа"), Edit5), 2, 0);
    infoLayout->addWidget(Edit5, 2, 1);
    infoLayout->addWidget(makeLabel(GroupBox2, QStringLiteral("Edit4Label"), QStringLiteral("Звание"), Edit4), 3, 0);
    infoLayout->addWidget(Edit4, 3, 1);

    Button11 = makeButton(this, QStringLiteral("Button11"), QStringLiteral("Сохранить мою инфу"));
    setHint(Button11, QStringLiteral("Таким образом вы сохраняете все изменения произведённые на этой вкладке ваши "
                                     "данные занесутся на ваш комп"));
}

void MembersTab::makeLayout()
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    layout->addWidget(makeLabel(this, QStringLiteral("Edit1Label"), QStringLiteral("Логин"), Edit1), row++, 0);
    layout->addWidget(Edit1, row++, 0);
    layout->addWidget(CheckBox1, row++, 0);
    layout->addWidget(makeLabel(this, QStringLiteral("Edit2Label"), QStringLiteral("Пароль(только цыфры)"), Edit2), row++,
        0);
    layout->addWidget(Edit2, row++, 0);
    for (QPushButton* button : {Button1, Button2, Button3, Button4, Button15})
        layout->addWidget(button, row++, 0);
    layout->addWidget(makeLabel(this, QStringLiteral("ListBox1Label"), QStringLiteral("Список соклановцев"), ListBox1),
        row++, 0);
    layout->addWidget(ListBox1, row++, 0);
    layout->setRowStretch(row - 1, 1);
    for (QWidget* widget : {static_cast<QWidget*>(Button9), static_cast<QWidget*>(Button8),
             static_cast<QWidget*>(Button13), static_cast<QWidget*>(Label40)})
        layout->addWidget(widget, row++, 0);

    layout->addWidget(GroupBox1, 0, 1, row - 1, 1);
    layout->addWidget(GroupBox2, 0, 2, row - 1, 1);
    layout->addWidget(Button11, row - 1, 1, 1, 2);
    pressOnEnter(Edit2, Button1);
}

void MembersTab::connectHandlers()
{
    m_context.onClick(Button9, [this] { m_context.refreshLists(); });
    m_context.onClick(Button1, [this] { Button1Click(); });
    m_context.onClick(Button2, [this] { Button2Click(); });
    m_context.onFileChangeClick(Button3, [this] { Button3Click(); });
    m_context.onClick(Button4, [this] { Button4Click(); });
    m_context.onClick(Button15, [this] { Button15Click(); });
    m_context.onFileChangeClick(Button11, [this] { Button11Click(); });
    connect(ListBox1, &ListBox::picked, this, [this] { m_context.run([this] { ListBox1Click(); }); });

    for (QLineEdit* edit : m_equipment)
        connect(edit, &QLineEdit::textEdited, m_profile, &DocumentRevision::moveOn);
    for (QLineEdit* edit : {Edit4, Edit5})
        connect(edit, &QLineEdit::textEdited, m_profile, &DocumentRevision::moveOn);
    connect(Memo1, &QPlainTextEdit::textChanged, m_profile, &DocumentRevision::moveOn);
    m_changes->save = [this] { Button11Click(); };
    // Typing that the rights rule would never let be saved is not offered for saving.
    m_changes->savable = [this] {
        return m_shownMember && mayChangeProfile(m_context.state, [this] { return *m_shownMember; });
    };
}

void MembersTab::attachCreateWindow(Deferred<CreateAccountWindow>& createWindow)
{
    m_createWindow = &createWindow;
    // The new member signs in next: the nick is ready, the password is theirs to type.
    createWindow.whenMade([this](CreateAccountWindow& window) {
        connect(&window, &CreateAccountWindow::accountCreated, this,
            [this](const QString& nick) { Edit1->setText(nick); });
    });
}

void MembersTab::LockProfileFields()
{
    setProfileFieldsReadOnly(true);
}

void MembersTab::UnlockProfileFields()
{
    setProfileFieldsReadOnly(false);
}

void MembersTab::setProfileFieldsReadOnly(bool readOnly)
{
    setReadOnlyText(Memo1, readOnly);
    setReadOnlyText(Edit5, readOnly);
    for (QLineEdit* edit : m_equipment)
        setReadOnlyText(edit, readOnly);
}

// ---- the handlers ----

QString MembersTab::selectedMember() const
{
    return selectedItem(ListBox1);
}

QString MembersTab::profileMember() const
{
    return m_shownMember ? *m_shownMember : selectedMember();
}

void MembersTab::reselectShownMember()
{
    const QSignalBlocker blocker(ListBox1);
    const QList<QListWidgetItem*> found =
        m_shownMember ? ListBox1->findItems(*m_shownMember, Qt::MatchExactly | Qt::MatchCaseSensitive)
                      : QList<QListWidgetItem*>();
    if (found.isEmpty())
        ListBox1->setCurrentRow(-1);
    else
        ListBox1->setCurrentItem(found.front());
}

// The fields show the held record as `member`'s profile: nothing typed into them yet.
void MembersTab::showMemberProfile(const QString& member)
{
    m_shownMember = member;
    reselectShownMember();
    showProfile();
    m_changes->recordSaved();
}

void MembersTab::holdProfile(const MemberProfile& record, const QString& readFrom)
{
    m_held.record = record;
    m_held.readFrom = readFrom;
    m_held.nickChanged = false;
}

void MembersTab::showProfile()
{
    const ShownProfileFields shown = ShownProfileFields::of(m_held.record);
    Memo1->setPlainText(shown.about);
    Edit5->setText(shown.profession);
    Edit4->setText(shown.rank);
    for (int slot = 0; slot < MemberProfile::ShownEquipmentSlots; ++slot)
        m_equipment[slot]->setText(shown.equipment[slot]);
}

ShownProfileFields MembersTab::shownFields() const
{
    ShownProfileFields shown;
    shown.about = Memo1->toPlainText();
    shown.profession = Edit5->text();
    shown.rank = Edit4->text();
    for (QLineEdit* edit : m_equipment)
        shown.equipment.append(edit->text());
    return shown;
}

void MembersTab::showSignedIn()
{
    if (m_context.mainWindow)
        m_context.mainWindow->setWindowTitle(MainCaptions::SignedInPrefix + m_context.state.signedInNick());
}

void MembersTab::showNotSignedIn()
{
    if (m_context.mainWindow)
        m_context.mainWindow->setWindowTitle(MainCaptions::NotSignedIn);
}

bool MembersTab::refused(ProfileChange change, const std::function<QString()>& selected)
{
    if (mayChangeProfile(m_context.state, selected))
        return false;
    const ProfileRefusal refusal = refusalOf(change);
    m_context.dialogs.message(m_context.mainWindow, refusal.caption, refusal.text, BoxIcon::Error);
    return true;
}

void MembersTab::readRememberedSignIn()
{
    if (!m_remembered.exists())
        return;
    const RememberedSignIn::Fields fields = m_remembered.read();
    Edit1->setText(fields.nick);
    Edit2->setText(fields.password);
    CheckBox1->setChecked(true);
}

void MembersTab::Button1Click()
{
    const QString typed = Edit1->text();
    const MemberProfile record = readMemberProfile(memberProfilePathForReading(m_context.folder, typed));
    const qint64 number = textToInt64(Edit2->text());
    if (number == record.passwordNumber() && record.nick() == typed) {
        // The own profile replaces what the fields show: typing in them is settled first.
        if (!settleBeforeReload(m_context, *m_changes))
            return;
        holdProfile(record, typed);
        UnlockProfileFields();
        m_context.state.signIn(m_held.record.nick());
        showSignedIn();
        QString listed = typed;
        for (const QString& item : itemsOf(ListBox1)) {
            if (item == typed) {
                listed = item;
                break;
            }
            if (item.compare(typed, Qt::CaseInsensitive) == 0)
                listed = item; // the file's own spelling, where file names ignore case
        }
        showMemberProfile(listed);
        bool remembered = true;
        if (CheckBox1->isChecked())
            remembered = m_remembered.remember(typed, Edit2->text());
        else
            m_remembered.forget();
        QCoreApplication::processEvents();
        showPlainMessage(m_context.dialogs, m_context.mainWindow, QStringLiteral("Вы успешно вошли!"));
        if (!remembered)
            tellPasswordNotRemembered();
    } else {
        LockProfileFields();
        m_context.state.signOut();
        showNotSignedIn();
        m_changes->recheck();
        showPlainMessage(m_context.dialogs, m_context.mainWindow, QStringLiteral("Не верный пароль!"));
    }
    if (m_context.state.accessLevel == AccessLevels::Moderator)
        UnlockProfileFields();
}

void MembersTab::tellPasswordNotRemembered()
{
    // Once per run: the store stays unavailable, repeating it at every sign-in helps no one.
    if (m_toldStoreUnavailable)
        return;
    m_toldStoreUnavailable = true;
    m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Пароль не запомнен"),
        QStringLiteral("Вы вошли, но пароль не удалось запомнить: хранилище паролей системы "
                       "недоступно. Логин запомнен, пароль при следующем запуске нужно будет "
                       "ввести заново."),
        BoxIcon::Information);
}

void MembersTab::Button2Click()
{
    if (m_createWindow) {
        CreateAccountWindow* window = m_createWindow->get();
        showOwnedWindow(window);
        window->activateWindow();
    }
    m_held.record.clearContents();
}

void MembersTab::ListBox1Click()
{
    const QString name = selectedMember();
    if (!settleBeforeReload(m_context, *m_changes)) {
        reselectShownMember();
        return;
    }
    Edit1->setText(name);
    holdProfile(readMemberProfile(memberProfilePathForReading(m_context.folder, name)), name);
    showMemberProfile(name);
    if (name == m_context.state.signedInNick())
        UnlockProfileFields();
    else
        LockProfileFields();
    if (m_context.state.accessLevel == AccessLevels::Moderator)
        UnlockProfileFields();
}

void MembersTab::Button3Click()
{
    const QString name = selectedMember();
    if (!m_context.dialogs.question(m_context.mainWindow, QStringLiteral("Удаление профиля"),
            QStringLiteral("Удалить профиль соклановца %1 с этого компьютера? Копия на "
                           "сервере останется.")
                .arg(name)))
        return;
    // Only names that stay inside "\soklan" are deleted; a failure to delete is not reported.
    if (const auto path = m_context.folder.fileIn(u"\\soklan", name + QStringLiteral(".txt")))
        QFile::remove(*path);
    if (name == m_context.state.signedInNick()) {
        m_context.state.signOut();
        showNotSignedIn();
    }
    m_held.record.clearContents();
    if (m_shownMember == name) {
        m_shownMember.reset();
        m_changes->recordSaved();
    }
    m_changes->recheck();
    m_context.refreshLists();
}

void MembersTab::Button4Click()
{
    if (refused(ProfileChange::Nick, [this] { return profileMember(); }))
        return;
    const QString current = m_held.record.nick();
    const QString answer = m_context.dialogs
                               .inputText(m_context.mainWindow, QStringLiteral("Ввод текста"),
                                   QStringLiteral("Пожалуйста, введите желаемый ник"), current, false)
                               .value_or(current);
    if (answer == current)
        return;
    if (const std::optional<QString> refusal = nickRefusal(answer)) {
        m_context.dialogs.message(m_context.mainWindow, NickRule::Caption, *refusal, BoxIcon::Error);
        return;
    }
    m_held.record.setNick(answer);
    if (m_held.record.nick() != current) {
        m_held.nickChanged = true;
        m_profile->moveOn();
    }
}

void MembersTab::Button15Click()
{
    if (refused(ProfileChange::Password, [this] { return profileMember(); }))
        return;
    const std::optional<QString> answer = m_context.dialogs.inputText(m_context.mainWindow, QStringLiteral("Ввод числа"),
        QStringLiteral("Пожалуйста, введите желаемый пароль"), QString(), true);
    if (!answer || answer->isEmpty())
        return;
    m_held.record.setPasswordNumber(textToInt64(*answer));
    m_profile->moveOn();
}

void MembersTab::Button11Click()
{
    if (refused(ProfileChange::Save, [this] { return profileMember(); }))
        return;
    const QString selected = profileMember();
    const ShownProfileFields shown = shownFields();
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow,
            QStringList{shown.about, shown.profession, shown.rank} + shown.equipment))
        return;
    const SavedProfile saved = saveMemberProfile(m_context.folder, selected, m_held, shown, m_remembered);
    holdProfile(saved.record, saved.nick);
    m_shownMember = saved.nick;
    m_changes->recordSaved();
    if (saved.renamed) {
        if (m_context.state.signedIn() && m_context.state.signedInNick() == selected) {
            m_context.state.signIn(saved.nick);
            showSignedIn();
        }
        if (Edit1->text() == selected)
            Edit1->setText(saved.nick);
        m_context.refreshLists();
    }
    m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Сохранение инфы"),
        QStringLiteral("Сохранение удачно."), BoxIcon::Information);
}

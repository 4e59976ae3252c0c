/*
 * Signs members in, lists them and lets one profile at a time be viewed, edited and saved. A
 * record read from disk is kept in m_held, copied into the fields, and combined with them again
 * when Button11Click saves. m_shownMember names whose profile that is, independently of the list
 * selection. Edits move the m_profile revision on, which m_changes follows to know of unsaved
 * work; loading another profile settles that work first. The controls come into being in
 * makeControls, not in the constructor, so code that touches them has to run after it.
 */
#include "members/view/MembersTab.h"

#include "core/Failure.h"
#include "members/PasswordNumber.h"
#include "members/view/MainCaptions.h"
#include "members/NickRule.h"
#include "members/view/CreateAccountWindow.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"
#include "ui/Hints.h"
#include "ui/Keyboard.h"
#include "ui/ModelListBox.h"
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
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>

namespace {

// The order is the slot order: label 0 stands beside m_equipment[0], label 12 beside
// m_equipment[12]. Moving a label without the matching pointer in makeProfileFields would name the
// wrong field.
const char* const EquipmentLabels[MemberProfile::ShownEquipmentSlots] = {"Головной убор", "Верх", "Низ", "Перчатки",
    "Боты", "Кольцо1", "Кольцо2", "Серьга1", "Серьга2", "Ожерелье", "Тату", "Бельё", "Пуха"};

const QString EquipmentHint = QStringLiteral("после того, как вы успешно зайдёте в программу, вы сможете "
                                             "редактировать эти поля заносив туда свои данные");
const QString InfoHint = QStringLiteral("Вы сможете изменить это поле только полсле того, как войдёте в программу");

} // namespace

// m_remembered keeps references to the context's folder and credential store, so the context must
// outlive the tab. m_profile and m_changes are children of the tab and are deleted with it.
MembersTab::MembersTab(AppContext& context, QWidget* parent)
    : DeferredPage(parent), m_context(context), m_remembered(context.folder, context.credentials),
      m_profile(new DocumentRevision(this)),
      m_changes(new UnsavedChanges(QStringLiteral("Профиль на вкладке \"Соклановцы\" изменён и не сохранён."), this))
{
    m_changes->follow(m_profile);
    setObjectName(QStringLiteral("TabSheet1"));
}

// The order matters: the layout places controls that the two make methods create, and locking and
// connecting use their pointers. The profile fields start locked because nobody's profile is on
// show yet.
void MembersTab::makeControls()
{
    makeSignInFields();
    makeProfileFields();
    makeLayout();
    LockProfileFields();
    connectHandlers();
    followLists();
    m_context.shownFiles.add(m_changes, {[this](const QString& path) { return showsProfileFile(path); }, m_changes,
                                            [this] {
                                                // ListBox1Click loads whichever member is selected,
                                                // so the shown one is selected first; otherwise a
                                                // changed file could bring up another member's
                                                // profile.
                                                reselectShownMember();
                                                ListBox1Click();
                                            }});
}

// False while no profile is on show. The member's own path is made absolute before the comparison,
// so the path passed in has to be absolute too, and the two must match character for character.
bool MembersTab::showsProfileFile(const QString& path) const
{
    return m_shownMember
           && path == QFileInfo(memberProfilePathForReading(m_context.folder, *m_shownMember)).absoluteFilePath();
}

// Two signals drive the list: a reset of the nick model replaces the items and their count, and
// listsRefreshed restores the selection. Selection is restored by nick, since row numbers shift as
// members come and go.
void MembersTab::followLists()
{
    const ProgramState& state = m_context.state;
    connect(&state.memberNicks, &QAbstractItemModel::modelReset, this, [this] {
        refillItems(memberList, m_context.state.memberNicks.stringList());
        showMemberCount();
    });
    connect(&state, &ProgramState::listsRefreshed, this, &MembersTab::reselectShownMember);
}

void MembersTab::showMemberCount()
{
    memberCountLabel->setText(QStringLiteral("Соклановцев: %1").arg(memberList->count()));
}

void MembersTab::makeSignInFields()
{
    nickEdit = makeEdit(this, QStringLiteral("Edit1"));
    setHint(nickEdit, QStringLiteral("Это поле используется для ввода своего логина входа в программу"));
    rememberCheck = makeCheckBox(this, QStringLiteral("CheckBox1"), QStringLiteral("Запомнить"));
    setHint(rememberCheck, QStringLiteral("Если поставить эту галочку, программа сама заполнит поля \"Логин\" и "
                                          "\"Пароль\" при следующем запуске"));
    passwordEdit = makeEdit(this, QStringLiteral("Edit2"), true);
    setHint(passwordEdit, QStringLiteral("Это поле используется для ввода своего пароля входа в программу"));
    signInButton = makeButton(this, QStringLiteral("Button1"), QStringLiteral("Войти"), true);
    setHint(signInButton, QStringLiteral("Заполнив поля \"Логин\" и \"Пароль\", нажмите эту кнопку, чтобы войти в "
                                         "программу и редактировать свою инфу"));
    createAccountButton = makeButton(this, QStringLiteral("Button2"), QStringLiteral("Создать"));
    setHint(createAccountButton, QStringLiteral("Когда вы заметите что вас нет в списке, то нажмите эту кнопку, для того, "
                                                "чтобы создать свой аккаунт"));
    deleteProfileButton = makeButton(this, QStringLiteral("Button3"), QStringLiteral("Удалить"));
    setHint(deleteProfileButton, QStringLiteral("При нажатии этой кнопки вы можете удалить не нужный вам аккаунт другого "
                                                "соклановца, но вы потом не сможете видеть его инфу"));
    changeNickButton = makeButton(this, QStringLiteral("Button4"), QStringLiteral("Изменить логин"));
    setHint(changeNickButton, QStringLiteral("Для быстрой смены своего логина входа в программу нажмите эту кнопку"));
    changePasswordButton = makeButton(this, QStringLiteral("Button15"), QStringLiteral("Изменить пароль"));
    setHint(changePasswordButton, QStringLiteral("Для быстрой смены своего пароля входа в программу нажмите эту кнопку"));

    // The model is kept in m_listedNicks as well, because reselectShownMember looks up a nick's
    // row in it.
    memberList = makeModelListBox(this, QStringLiteral("ListBox1"), m_listedNicks = new QStringListModel(this));
    memberCountLabel = makeLabel(this, QStringLiteral("ListBox1Count"), QStringLiteral("Соклановцев: 0"));
    refreshButton = makeButton(this, QStringLiteral("Button9"), QStringLiteral("Обновить"));
    setHint(refreshButton, QStringLiteral("Нажав на эту кнопку вы сможете обновить данные в списках соклановцев"));
    downloadButton = makeButton(this, QStringLiteral("Button8"), QStringLiteral("Загрузить из сервера"));
    setHint(downloadButton,
        QStringLiteral("Вы можете загрузить существующие профили соклановцев из сервера для дальнейшего "
                       "просмотра их инфы"));
    uploadButton = makeButton(this, QStringLiteral("Button13"), QStringLiteral("Выгрузить на сервер"));
    setHint(uploadButton, QStringLiteral("Вы можете выгрузить свою инфу на сервер для того, чтобы её смогли увидеть "
                                         "соклановцы без возможности её редактирования"));
    statusLabel = makeFtpStatusLabel(this, QStringLiteral("Label40"));
}

void MembersTab::makeProfileFields()
{
    equipmentGroup = makeGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Экипировка"));
    auto* equipmentLayout = new QGridLayout(equipmentGroup);
    for (int slot = 0; slot < MemberProfile::ShownEquipmentSlots; ++slot) {
        // Object names continue the numbering of the other edits: slot 0 becomes Edit6 and slot 12
        // becomes Edit18.
        const QString name = QStringLiteral("Edit%1").arg(6 + slot);
        QLineEdit* edit = makeEdit(equipmentGroup, name);
        setHint(edit, EquipmentHint);
        equipmentLayout->addWidget(
            makeLabel(equipmentGroup, name + QStringLiteral("Label"), QString::fromUtf8(EquipmentLabels[slot]), edit),
            slot, 0);
        equipmentLayout->addWidget(edit, slot, 1);
        m_equipment[slot] = edit;
    }
    equipmentLayout->setRowStretch(MemberProfile::ShownEquipmentSlots, 1); // the labels stay beside their fields
    // These names point to the same widgets as the array, so loops over m_equipment reach them
    // too. The indexes must agree with the order of EquipmentLabels.
    headgearEdit = m_equipment[0];
    upperBodyEdit = m_equipment[1];
    lowerBodyEdit = m_equipment[2];
    glovesEdit = m_equipment[3];
    bootsEdit = m_equipment[4];
    firstRingEdit = m_equipment[5];
    secondRingEdit = m_equipment[6];
    firstEarringEdit = m_equipment[7];
    secondEarringEdit = m_equipment[8];
    necklaceEdit = m_equipment[9];
    tattooEdit = m_equipment[10];
    underwearEdit = m_equipment[11];
    weaponEdit = m_equipment[12];

    infoGroup = makeGroupBox(this, QStringLiteral("GroupBox2"), QStringLiteral("Инфо"));
    aboutMemo = makeMemo(infoGroup, QStringLiteral("Memo1"));
    setHint(aboutMemo, InfoHint);
    professionEdit = makeEdit(infoGroup, QStringLiteral("Edit5"));
    setHint(professionEdit, InfoHint);
    rankEdit = makeEdit(infoGroup, QStringLiteral("Edit4"));
    setHint(rankEdit, InfoHint);
    auto* infoLayout = new QGridLayout(infoGroup);
    infoLayout->addWidget(makeLabel(infoGroup, QStringLiteral("Memo1Label"), QStringLiteral("О себе"), aboutMemo), 0, 0);
    infoLayout->addWidget(aboutMemo, 1, 0, 1, 2);
    infoLayout->addWidget(makeLabel(infoGroup, QStringLiteral("Edit5Label"), QStringLiteral("Профа"), professionEdit), 2,
        0);
    infoLayout->addWidget(professionEdit, 2, 1);
    infoLayout->addWidget(makeLabel(infoGroup, QStringLiteral("Edit4Label"), QStringLiteral("Звание"), rankEdit), 3, 0);
    infoLayout->addWidget(rankEdit, 3, 1);

    saveProfileButton = makeButton(this, QStringLiteral("Button11"), QStringLiteral("Сохранить мою инфу"));
    setHint(saveProfileButton,
        QStringLiteral("Таким образом вы сохраняете все изменения произведённые на этой вкладке ваши "
                       "данные занесутся на ваш комп"));
}

void MembersTab::makeLayout()
{
    auto* layout = new QGridLayout(this);
    // row is the next free row of the left column. The sign-in part fills rows 0 to 9, the list
    // caption takes 10 and the list 11; the four widgets below it end at row 15, leaving row at
    // 16.
    int row = 0;
    layout->addWidget(makeLabel(this, QStringLiteral("Edit1Label"), QStringLiteral("Логин"), nickEdit), row++, 0);
    layout->addWidget(nickEdit, row++, 0);
    layout->addWidget(rememberCheck, row++, 0);
    layout->addWidget(makeLabel(this, QStringLiteral("Edit2Label"), QStringLiteral("Пароль(только цыфры)"), passwordEdit),
        row++, 0);
    layout->addWidget(passwordEdit, row++, 0);
    for (QPushButton* button :
        {signInButton, createAccountButton, deleteProfileButton, changeNickButton, changePasswordButton})
        layout->addWidget(button, row++, 0);
    // The count beside the caption: a fill of a large clan is seen at once.
    auto* listCaption = new QHBoxLayout;
    listCaption->addWidget(
        makeLabel(this, QStringLiteral("ListBox1Label"), QStringLiteral("Список соклановцев"), memberList));
    listCaption->addStretch(1);
    listCaption->addWidget(memberCountLabel);
    layout->addLayout(listCaption, row++, 0);
    layout->addWidget(memberList, row++, 0);
    // row has already moved past the list, so row - 1 is the list's own row, 11; it takes the
    // spare height.
    layout->setRowStretch(row - 1, 1);
    for (QWidget* widget : {static_cast<QWidget*>(refreshButton), static_cast<QWidget*>(downloadButton),
             static_cast<QWidget*>(uploadButton), static_cast<QWidget*>(statusLabel)})
        layout->addWidget(widget, row++, 0);

    // The two groups start at row 0 and span row - 1 = 15 rows, 0 to 14. That leaves row 15, level
    // with the status label, for the save button across both columns.
    layout->addWidget(equipmentGroup, 0, 1, row - 1, 1);
    layout->addWidget(infoGroup, 0, 2, row - 1, 1);
    layout->addWidget(saveProfileButton, row - 1, 1, 1, 2);
    pressOnEnter(passwordEdit, signInButton);
}

// Deleting and saving change profile files and go through onFileChangeClick. The nick and password
// buttons use onClick, since they alter just the held record until it is saved.
void MembersTab::connectHandlers()
{
    m_context.onClick(refreshButton, [this] { m_context.refreshLists(); });
    m_context.onClick(signInButton, [this] { Button1Click(); });
    m_context.onClick(createAccountButton, [this] { Button2Click(); });
    m_context.onFileChangeClick(deleteProfileButton, [this] { Button3Click(); });
    m_context.onClick(changeNickButton, [this] { Button4Click(); });
    m_context.onClick(changePasswordButton, [this] { Button15Click(); });
    m_context.onFileChangeClick(saveProfileButton, [this] { Button11Click(); });
    connect(memberList, &ModelListBox::picked, this, [this] { m_context.run([this] { ListBox1Click(); }); });

    // textEdited fires for the user's typing but not for setText, so filling the fields from a
    // record does not count as an edit.
    for (QLineEdit* edit : m_equipment)
        connect(edit, &QLineEdit::textEdited, m_profile, &DocumentRevision::moveOn);
    for (QLineEdit* edit : {rankEdit, professionEdit})
        connect(edit, &QLineEdit::textEdited, m_profile, &DocumentRevision::moveOn);
    // QPlainTextEdit has no such distinction: textChanged fires for setPlainText too. Showing a
    // profile therefore moves the revision on, and showMemberProfile has to call recordSaved after
    // it.
    connect(aboutMemo, &QPlainTextEdit::textChanged, m_profile, &DocumentRevision::moveOn);
    // Saving from a prompt takes the same path as the button, with its rights check and its
    // question about unstorable text. It can therefore return without having saved.
    m_changes->save = [this] { Button11Click(); };
    // Typing that the rights rule would never let be saved is not offered for saving.
    m_changes->savable = [this] {
        // The test of m_shownMember comes first, so the callback dereferences it only while it
        // holds a nick.
        return m_shownMember && mayChangeProfile(m_context.state, [this] { return *m_shownMember; });
    };
}

void MembersTab::attachCreateWindow(Deferred<CreateAccountWindow>& createWindow)
{
    // Just the address is kept, for Button2Click, so the deferred window must live as long as the
    // tab uses it.
    m_createWindow = &createWindow;
    // The new member signs in next: the nick is ready, the password is theirs to type.
    createWindow.whenMade([this](CreateAccountWindow& window) {
        connect(&window, &CreateAccountWindow::accountCreated, this, [this](const QString& nick) {
            nickEdit->setText(nick);
            passwordEdit->setFocus(Qt::OtherFocusReason); // where the box says to type next
        });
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

// Read-only state governs typing alone; whether a change may be saved is decided by refused.
// rankEdit is left out and stays editable for everyone.
void MembersTab::setProfileFieldsReadOnly(bool readOnly)
{
    setReadOnlyText(aboutMemo, readOnly);
    setReadOnlyText(professionEdit, readOnly);
    for (QLineEdit* edit : m_equipment)
        setReadOnlyText(edit, readOnly);
}

// ---- the handlers ----

QString MembersTab::selectedMember() const
{
    return selectedItem(memberList);
}

QString MembersTab::profileMember() const
{
    // The shown member takes precedence, so a save goes to the profile in the fields even if the
    // list has another row selected.
    return m_shownMember ? *m_shownMember : selectedMember();
}

void MembersTab::reselectShownMember()
{
    // With the list's signals blocked, restoring the selection cannot emit picked and load the
    // profile again through ListBox1Click.
    const QSignalBlocker blocker(memberList);
    // indexOf gives -1 for a nick that is no longer listed, the same row as for no shown member,
    // so the selection is cleared in both cases.
    memberList->setCurrentRow(m_shownMember ? int(m_listedNicks->stringList().indexOf(*m_shownMember)) : -1);
}

// The fields show the held record as `member`'s profile: nothing typed into them yet.
void MembersTab::showMemberProfile(const QString& member)
{
    // The member is set first because reselectShownMember reads it. recordSaved comes last because
    // filling the memo has just moved the revision on.
    m_shownMember = member;
    reselectShownMember();
    showProfile();
    m_changes->recordSaved();
}

// readFrom is the name the file was looked up by, kept apart from the record's own nick, which
// Button4Click may change before a save. Clearing nickChanged keeps a rename pending for the
// previous record from being applied to this one.
void MembersTab::holdProfile(const MemberProfile& record, const QString& readFrom)
{
    m_held.record = record;
    m_held.readFrom = readFrom;
    m_held.nickChanged = false;
}

void MembersTab::showProfile()
{
    const ShownProfileFields shown = ShownProfileFields::of(m_held.record);
    aboutMemo->setPlainText(shown.about);
    professionEdit->setText(shown.profession);
    rankEdit->setText(shown.rank);
    // The equipment list is read by slot number, so it must hold an entry for each shown slot.
    for (int slot = 0; slot < MemberProfile::ShownEquipmentSlots; ++slot)
        m_equipment[slot]->setText(shown.equipment[slot]);
}

// The counterpart of showProfile: equipment is appended in slot order, so entry 0 is the headgear
// and entry 12 the weapon.
ShownProfileFields MembersTab::shownFields() const
{
    ShownProfileFields shown;
    shown.about = aboutMemo->toPlainText();
    shown.profession = professionEdit->text();
    shown.rank = rankEdit->text();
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

// True means the change is not allowed and the user has been told, so callers simply return. The
// member is passed as a function because finding it can fail when nothing is selected; it is
// looked up only if mayChangeProfile asks.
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
    // The remembered fields are read here, at the call, and carried in the lambda; just the
    // filling waits for the controls.
    whenBuilt([this, fields = m_remembered.read()] {
        nickEdit->setText(fields.nick);
        passwordEdit->setText(fields.password);
        // The tick keeps the sign-in remembered: a successful sign-in with the box unticked calls
        // forget, which removes what was just read.
        rememberCheck->setChecked(true);
    });
}

// Looks up the profile by the typed nick and compares the password number and the nick stored in
// it. On success the profile becomes the held and shown one; on failure any earlier sign-in ends,
// while the held record stays.
void MembersTab::Button1Click()
{
    const QString typed = nickEdit->text();
    const MemberProfile record = readMemberProfile(memberProfilePathForReading(m_context.folder, typed));
    const qint64 number = passwordNumber(passwordEdit->text());
    // The nick comparison is exact. Where file names ignore case, typing "anna" may open the file
    // of "Anna", but the stored nick then differs and the sign-in fails.
    if (number == record.passwordNumber() && record.nick() == typed) {
        // The own profile replaces what the fields show: typing in them is settled first.
        if (!settleBeforeReload(m_context, *m_changes))
            return;
        holdProfile(record, typed);
        UnlockProfileFields();
        m_context.state.signIn(m_held.record.nick());
        showSignedIn();
        // An exact match in the list ends the search; otherwise the last entry that differs only
        // in case is taken. With "anna" typed and just "Anna" listed, listed becomes "Anna", which
        // reselectShownMember can find. With no match the typed nick stays.
        QString listed = typed;
        for (const QString& item : itemsOf(memberList)) {
            if (item == typed) {
                listed = item;
                break;
            }
            if (item.compare(typed, Qt::CaseInsensitive) == 0)
                listed = item; // the file's own spelling, where file names ignore case
        }
        showMemberProfile(listed);
        bool remembered = true;
        if (rememberCheck->isChecked())
            remembered = m_remembered.remember(typed, passwordEdit->text());
        else
            m_remembered.forget();
        // Pending events, repaints among them, are handled before the message box opens.
        QCoreApplication::processEvents();
        showPlainMessage(m_context.dialogs, m_context.mainWindow, QStringLiteral("Вы успешно вошли!"));
        // The sign-in stands even when the credential store refused the password, so this follows
        // the success message as a notice.
        if (!remembered)
            tellPasswordNotRemembered();
    } else {
        LockProfileFields();
        m_context.state.signOut();
        showNotSignedIn();
        // Signing out can change what mayChangeProfile allows, and with it whether unsaved edits
        // count as savable.
        m_changes->recheck();
        showPlainMessage(m_context.dialogs, m_context.mainWindow, QStringLiteral("Не верный пароль!"));
    }
    // Reached after a success and a failure alike: while the access level is Moderator, the fields
    // end up editable even if the branch above locked them.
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
    // get supplies the window on demand, and the callback registered in attachCreateWindow
    // connects it when it is made. Without an attached window nothing opens.
    if (m_createWindow) {
        CreateAccountWindow* window = m_createWindow->get();
        showOwnedWindow(window);
        window->activateWindow();
    }
    m_held.record.clearContents();
}

void MembersTab::ListBox1Click()
{
    // The picked name is taken before settling, because settling may save, and a save that renames
    // refreshes the list and moves the selection back to the shown member.
    const QString name = selectedMember();
    if (!settleBeforeReload(m_context, *m_changes)) {
        // The pick is undone: the list returns to the member whose fields are still on show.
        reselectShownMember();
        return;
    }
    nickEdit->setText(name);
    holdProfile(readMemberProfile(memberProfilePathForReading(m_context.folder, name)), name);
    showMemberProfile(name);
    // Loading a profile decides the lock afresh: one's own opens for editing and others are
    // locked, unless the moderator check below opens them.
    if (name == m_context.state.signedInNick())
        UnlockProfileFields();
    else
        LockProfileFields();
    if (m_context.state.accessLevel == AccessLevels::Moderator)
        UnlockProfileFields();
}

// Works on the list selection rather than the shown member, and nothing happens before the
// question is confirmed. The list is refreshed last, after the sign-in and the shown member have
// been brought up to date.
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
    // Deleting one's own profile also ends the sign-in, since the state would otherwise name a
    // member whose profile was removed.
    if (name == m_context.state.signedInNick()) {
        m_context.state.signOut();
        showNotSignedIn();
    }
    m_held.record.clearContents();
    // Unsaved edits of a deleted profile have nothing left to belong to, so they are recorded as
    // settled. With no shown member, the refresh below leaves no row selected.
    if (m_shownMember == name) {
        m_shownMember.reset();
        m_changes->recordSaved();
    }
    m_changes->recheck();
    m_context.refreshLists();
}

// Changes the nick in the held record alone; the file and the list follow when Button11Click
// saves.
void MembersTab::Button4Click()
{
    if (refused(ProfileChange::Nick, [this] { return profileMember(); }))
        return;
    const QString current = m_held.record.nick();
    // A cancelled box yields the current nick, so cancelling and confirming without a change both
    // end at the comparison below.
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
    // The nick is read back from the record, so a change counts only if the stored value differs.
    // From "Anna" to "Bella" it does, and nickChanged marks the next save as a rename.
    if (m_held.record.nick() != current) {
        m_held.nickChanged = true;
        // None of the profile fields shows the nick, so the revision is moved on by hand;
        // otherwise the change would not count as unsaved.
        m_profile->moveOn();
    }
}

void MembersTab::Button15Click()
{
    if (refused(ProfileChange::Password, [this] { return profileMember(); }))
        return;
    const std::optional<QString> answer = m_context.dialogs.inputText(m_context.mainWindow, QStringLiteral("Ввод числа"),
        QStringLiteral("Пожалуйста, введите желаемый пароль"), QString(), true);
    // Cancelling or leaving the box empty keeps the password as it is, so it cannot be blanked by
    // accident.
    if (!answer || answer->isEmpty())
        return;
    // As with the nick, the new number waits in the held record for the next save, and the
    // revision is moved on by hand.
    m_held.record.setPasswordNumber(passwordNumber(*answer));
    m_profile->moveOn();
}

// Takes the fields as they stand, writes them with the held record, then adopts the record and
// nick that the save returns. Refused rights or a declined question end it before anything is
// written.
void MembersTab::Button11Click()
{
    if (refused(ProfileChange::Save, [this] { return profileMember(); }))
        return;
    // This is the nick from before the save. It is kept because the checks after a rename compare
    // against the old name.
    const QString selected = profileMember();
    const ShownProfileFields shown = shownFields();
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow,
            QStringList{shown.about, shown.profession, shown.rank} + shown.equipment))
        return;
    const SavedProfile saved = saveMemberProfile(m_context.folder, selected, m_held, shown, m_remembered);
    // Holding the returned record clears nickChanged and sets readFrom to the saved nick, so a
    // second save does not repeat the rename.
    holdProfile(saved.record, saved.nick);
    // Has to precede refreshLists: the refresh selects this nick, and the old one would no longer
    // be found after a rename.
    m_shownMember = saved.nick;
    m_changes->recordSaved();
    if (saved.renamed) {
        // The sign-in follows the rename only if the renamed member is the one signed in. After
        // "Anna" becomes "Bella", Anna's session continues as Bella, while a moderator who renamed
        // her keeps their own.
        if (m_context.state.signedIn() && m_context.state.signedInNick() == selected) {
            m_context.state.signIn(saved.nick);
            showSignedIn();
        }
        // The sign-in field changes only if it still holds the old nick, so another nick typed
        // there meanwhile is kept.
        if (nickEdit->text() == selected)
            nickEdit->setText(saved.nick);
        m_context.refreshLists();
    }
    m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Сохранение инфы"),
        QStringLiteral("Сохранение удачно."), BoxIcon::Information);
}

#pragma once

#include "members/ProfileRights.h"
#include "members/ProfileSave.h"
#include "members/RememberedSignIn.h"
#include "ui/Deferred.h"

#include "ui/DeferredPage.h"

#include <array>
#include <optional>

class AppContext;
class ModelListBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class CreateAccountWindow;
class DocumentRevision;
class UnsavedChanges;

// The members tab "Соклановцы": sign-in, the member list, one member's profile and the
// account buttons.
class MembersTab : public DeferredPage {
    Q_OBJECT
public:
    explicit MembersTab(AppContext& context, QWidget* parent = nullptr);

    void attachCreateWindow(Deferred<CreateAccountWindow>& createWindow);

    // Start-up: fills the sign-in fields from the remembered sign-in, if any, once they are made.
    void readRememberedSignIn();

    void LockProfileFields();
    void UnlockProfileFields();

    void Button1Click();  // sign in
    void Button2Click();  // open the create-account window
    void Button3Click();  // delete the selected member's local profile
    void Button4Click();  // change the nick
    void Button15Click(); // change the password
    void Button11Click(); // save
    void ListBox1Click(); // view

    const MemberProfile& currentProfile() const { return m_held.record; }
    UnsavedChanges* unsavedChanges() const { return m_changes; }
    // After the list is filled again: the member whose profile is on show is selected again.
    void reselectShownMember();

    QLineEdit* nickEdit = nullptr;      // nick for the sign-in
    QCheckBox* rememberCheck = nullptr; // remember the sign-in
    QLineEdit* passwordEdit = nullptr;  // password for the sign-in
    QPushButton* signInButton = nullptr;
    QPushButton* createAccountButton = nullptr;
    QPushButton* deleteProfileButton = nullptr;
    QPushButton* changeNickButton = nullptr;
    QPushButton* changePasswordButton = nullptr;
    QPushButton* saveProfileButton = nullptr;
    ModelListBox* memberList = nullptr;
    QLabel* memberCountLabel = nullptr;    // how many members the list holds
    QPushButton* downloadButton = nullptr; // download all profiles
    QPushButton* refreshButton = nullptr;  // refresh the lists
    QPushButton* uploadButton = nullptr;   // upload the signed-in member's profile
    QLabel* statusLabel = nullptr;         // FTP status

    QGroupBox* equipmentGroup = nullptr; // "Экипировка"
    QLineEdit* headgearEdit = nullptr;
    QLineEdit* upperBodyEdit = nullptr;
    QLineEdit* lowerBodyEdit = nullptr;
    QLineEdit* glovesEdit = nullptr;
    QLineEdit* bootsEdit = nullptr;
    QLineEdit* firstRingEdit = nullptr;
    QLineEdit* secondRingEdit = nullptr;
    QLineEdit* firstEarringEdit = nullptr;
    QLineEdit* secondEarringEdit = nullptr;
    QLineEdit* necklaceEdit = nullptr;
    QLineEdit* tattooEdit = nullptr;
    QLineEdit* underwearEdit = nullptr;
    QLineEdit* weaponEdit = nullptr;
    QGroupBox* infoGroup = nullptr; // "Инфо"
    QPlainTextEdit* aboutMemo = nullptr;
    QLineEdit* professionEdit = nullptr;
    QLineEdit* rankEdit = nullptr; // rank, always editable

protected:
    void makeControls() override;

private:
    bool showsProfileFile(const QString& path) const;
    void makeSignInFields();
    void makeProfileFields();
    void makeLayout();
    void connectHandlers();
    // The member list, at every refresh.
    void followLists();
    void showMemberCount();

    QString selectedMember() const; // list-index error without a selection
    // The member whose profile the fields show, whom saves and changes are for; the
    // selected member while none is shown.
    QString profileMember() const;
    void showMemberProfile(const QString& member);
    void holdProfile(const MemberProfile& record, const QString& readFrom);
    void showProfile();
    ShownProfileFields shownFields() const;
    void setProfileFieldsReadOnly(bool readOnly);
    void showSignedIn();
    void showNotSignedIn();
    bool refused(ProfileChange change, const std::function<QString()>& selected);
    void tellPasswordNotRemembered();

    AppContext& m_context;
    Deferred<CreateAccountWindow>* m_createWindow = nullptr;
    RememberedSignIn m_remembered;
    HeldProfile m_held; // CurrentProfile
    std::optional<QString> m_shownMember;
    QStringListModel* m_listedNicks = nullptr; // what memberList shows
    DocumentRevision* m_profile;               // moved on by every edit of the shown profile
    UnsavedChanges* m_changes;
    bool m_toldStoreUnavailable = false;
    std::array<QLineEdit*, MemberProfile::ShownEquipmentSlots> m_equipment{};
};

/*
 * Checks the staff sign-in of the main window: which name and password give which access level,
 * what boxes appear, and how the window behaves meanwhile. The staff tool writes the accounts once
 * into a shared folder, and the tests that need them copy that file into their own program folder
 * before the start. A sign-in fills two edits, presses the button and waits, because the check
 * runs in the background; the level is then read from the shared state. Level 1 belongs to the
 * moderator, 2 to the administrator, and 3 means nobody is signed in.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "staff/StaffAccounts.h"
#include "staff/StaffTool.h"
#include "ui/StringGrid.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QPushButton>
#include <QTemporaryDir>

class StaffSignInTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void signIn_data();
    void signIn();
    void withoutSettingsNothingMatches();
    void identicalCredentialsGiveBothBoxesAndLevelTwo();
    void noWayBackToLevelThree_data();
    void noWayBackToLevelThree();
    void otherHashLengthRefusedAtOnce_data();
    void otherHashLengthRefusedAtOnce();
    void signInLeavesWindowFree();

private:
    QTemporaryDir m_installation;
};

// Qt Test runs this once before the other slots and skips them if it fails, so the tests can rely
// on the settings file being there.
void StaffSignInTest::initTestCase()
{
    QVERIFY2(QFile::exists(staffToolPath()), "build the tevrin-staff target first");
    const ToolRun run = setBothStaffAccounts(m_installation.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
}

void StaffSignInTest::signIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("level");
    QTest::newRow("moderator") << ModeratorName << ModeratorPassword << 1;
    QTest::newRow("administrator") << AdministratorName << AdministratorPassword << 2;
    // Name and password are compared letter for letter: neither case nor a trailing space is
    // forgiven, and a name goes with the password of its own role.
    QTest::newRow("user name in other letter case") << ModeratorName.toLower() << ModeratorPassword << 3;
    QTest::newRow("password in other letter case") << AdministratorName << AdministratorPassword.toUpper() << 3;
    QTest::newRow("user name with a space") << ModeratorName + " " << ModeratorPassword << 3;
    QTest::newRow("the other role's password") << ModeratorName << AdministratorPassword << 3;
    QTest::newRow("empty") << ""
                           << "" << 3;
}

void StaffSignInTest::signIn()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, level);
    TestProgram program;
    // QFile::copy() does not overwrite, so the program's folder must not hold the file yet.
    QFile::copy(StaffAccounts::fileIn(m_installation.path()), StaffAccounts::fileIn(program.folder.path()));
    program.start();
    program.show();
    program.find<QLineEdit>("Edit20")->setText(user);
    program.find<QLineEdit>("Edit21")->setText(password);
    program.click(QStringLiteral("Button39"));
    // Before the outcome is in, the level is still 3; a check made without waiting would fail a
    // right password and pass a wrong one.
    program.waitForStaffSignIn();
    QCOMPARE(int(program.windows->context.state.accessLevel), level);
    // A role gained is told in one box, a refused sign-in gives none.
    QCOMPARE(program.dialogs.boxes.size(), level == 3 ? 0 : 1);
}

void StaffSignInTest::withoutSettingsNothingMatches()
{
    TestProgram program;
    program.start();
    program.show();
    for (const QString& user : {QString(), QStringLiteral("admin"), ModeratorName}) {
        program.find<QLineEdit>("Edit20")->setText(user);
        program.find<QLineEdit>("Edit21")->setText(user);
        program.click(QStringLiteral("Button39"));
        program.waitForStaffSignIn();
    }
    // One look after the loop is enough: a level once gained is not lost by a failed attempt, so a
    // success at any turn would still show.
    QCOMPARE(int(program.windows->context.state.accessLevel), 3);
    QVERIFY(program.dialogs.boxes.isEmpty());
}

// The two checks are independent and the administrator's comes second, so it wins.
void StaffSignInTest::identicalCredentialsGiveBothBoxesAndLevelTwo()
{
    TestProgram program;
    // Made here, since the shared file gives the two roles different passwords.
    StaffAccounts accounts;
    accounts.set(StaffRole::Moderator, QStringLiteral("Староста"), QStringLiteral("общий"));
    accounts.set(StaffRole::Administrator, QStringLiteral("Староста"), QStringLiteral("общий"));
    accounts.save(StaffAccounts::fileIn(program.folder.path()));
    program.start();
    program.show();
    program.find<QLineEdit>("Edit20")->setText(QStringLiteral("Староста"));
    program.find<QLineEdit>("Edit21")->setText(QStringLiteral("общий"));
    program.click(QStringLiteral("Button39"));
    program.waitForStaffSignIn();

    QCOMPARE(program.dialogs.boxes.size(), 2);
    // The moderator's box comes first and speaks of all options, the administrator's of some:
    // level 2 is the narrower of the two, although it wins.
    QCOMPARE(program.dialogs.boxes[0].caption, QStringLiteral("Внимание! Все опции разрешены!"));
    QCOMPARE(program.dialogs.boxes[1].caption, QStringLiteral("Внимание! Некоторые опции разрешены!"));
    QCOMPARE(int(program.windows->context.state.accessLevel), 2);
    // Only the final level is applied: the merit-point grid gets no cell editing.
    QVERIFY(program.find<QPushButton>("Button24")->isEnabled());
    QVERIFY(!program.find<StringGrid>("StringGrid1")->editingEnabled());
}

// Each row first signs in at the given level, then tries credentials that match no account: for
// level 2, for example, an unknown name with the right password.
void StaffSignInTest::noWayBackToLevelThree_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("moderator, wrong password") << 1 << ModeratorName << "не тот";
    QTest::newRow("moderator, empty") << 1 << ""
                                      << "";
    QTest::newRow("administrator, wrong user") << 2 << "кто-то" << AdministratorPassword;
    QTest::newRow("administrator, empty") << 2 << ""
                                          << "";
}

void StaffSignInTest::noWayBackToLevelThree()
{
    QFETCH(int, level);
    QFETCH(QString, user);
    QFETCH(QString, password);
    TestProgram program;
    QFile::copy(StaffAccounts::fileIn(m_installation.path()), StaffAccounts::fileIn(program.folder.path()));
    program.start();
    program.show();
    // Waits inside, so that the second sign-in does not fall into the first one's check, where the
    // press would be ignored.
    auto signIn = [&program](const QString& name, const QString& secret) {
        program.find<QLineEdit>("Edit20")->setText(name);
        program.find<QLineEdit>("Edit21")->setText(secret);
        program.click(QStringLiteral("Button39"));
        program.waitForStaffSignIn();
    };
    signIn(level == 1 ? ModeratorName : AdministratorName, level == 1 ? ModeratorPassword : AdministratorPassword);
    // Removes the box of the successful sign-in, so that the empty list below speaks for the
    // failed one.
    program.dialogs.clear();

    signIn(user, password);
    QCOMPARE(int(program.windows->context.state.accessLevel), level);
    QVERIFY(program.dialogs.boxes.isEmpty());
    QVERIFY(program.find<QPushButton>("Button24")->isEnabled());
    QCOMPARE(program.find<QLineEdit>("Edit20")->text(), user); // the fields are not cleared
}

void StaffSignInTest::otherHashLengthRefusedAtOnce_data()
{
    QTest::addColumn<int>("hashBytes");
    QTest::newRow("3200 bytes") << 3200;
    // One byte to either side shows that the length must match exactly; a mere upper limit would
    // let the shorter hash through.
    QTest::newRow("one byte more") << StaffHashing::HashBytes + 1;
    QTest::newRow("one byte less") << StaffHashing::HashBytes - 1;
}

// The length of a stored hash sets the work of checking it: a settings file with another one
// is refused as broken before anything is hashed.
void StaffSignInTest::otherHashLengthRefusedAtOnce()
{
    QFETCH(int, hashBytes);
    TestProgram program;
    // A real stored value is split at the dollar signs and just its hash, part 3, is exchanged for
    // Base64 of the wanted length, so the other parts stay well formed and the length alone is
    // wrong.
    QStringList parts = hashStaffPassword(ModeratorPassword).split(u'$');
    parts[3] = QString::fromLatin1(QByteArray(hashBytes, 'h').toBase64());
    program.writeFile("\\staff.ini",
        ("[Staff]\r\nModeratorUser=" + ModeratorName + "\r\nModeratorPassword=" + parts.join(u'$') + "\r\n").toUtf8());
    program.start();
    program.show();
    program.find<QLineEdit>("Edit20")->setText(ModeratorName);
    program.find<QLineEdit>("Edit21")->setText(ModeratorPassword);
    program.click(QStringLiteral("Button39"));
    // No waiting here: the refusal comes within the click, and no background check was started.
    QVERIFY(!program.form1()->staffSignInRunning());
    QCOMPARE(program.dialogs.messageTexts(),
        QStringList{QStringLiteral("Файл учётных записей администрации \"%1\" повреждён. Задайте учётные записи "
                                   "заново программой tevrin-staff.")
                        .arg(QDir::toNativeSeparators(program.path("\\staff.ini")))});
    QCOMPARE(int(program.windows->context.state.accessLevel), 3);
}

// The hashing runs beside the window: "Ок" returns at once and is off until the outcome is in;
// a second press meanwhile counts for nothing.
void StaffSignInTest::signInLeavesWindowFree()
{
    TestProgram program;
    QFile::copy(StaffAccounts::fileIn(m_installation.path()), StaffAccounts::fileIn(program.folder.path()));
    program.start();
    program.show();
    program.find<QTabWidget>("PageControl1")->setCurrentWidget(program.find<QWidget>("TabSheet7"));
    program.find<QLineEdit>("Edit20")->setText(ModeratorName);
    program.find<QLineEdit>("Edit21")->setText(ModeratorPassword);
    auto* ok = program.find<QPushButton>("Button39");
    program.click(QStringLiteral("Button39"));
    // The click has returned while the check is still running, so the level is the old one.
    QVERIFY(program.form1()->staffSignInRunning());
    QVERIFY(!ok->isEnabled());
    QCOMPARE(int(program.windows->context.state.accessLevel), 3);
    // The handler is called directly, since a disabled button takes no clicks.
    program.form1()->Button39Click();
    program.waitForStaffSignIn();
    QVERIFY(ok->isEnabled());
    QCOMPARE(int(program.windows->context.state.accessLevel), 1);
    // A second check would have brought a second box.
    QCOMPARE(program.dialogs.boxes.size(), 1);
}

TEVRIN_TEST_MAIN(StaffSignInTest)
#include "test_staff_sign_in.moc"

#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "staff/StaffAccounts.h"
#include "ui/StringGrid.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// tevrin-staff is built into bin/ beside Tevrin; the tests live in tests/ of the same build.
QString toolPath()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tevrin-staff.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tevrin-staff");
#endif
}

struct ToolRun {
    int exitCode;
    QString errors;
};

ToolRun runTool(const QStringList& arguments, const QByteArray& input)
{
    QProcess tool;
    tool.start(toolPath(), arguments);
    if (!tool.waitForStarted())
        return {-1, QStringLiteral("tevrin-staff did not start: ") + tool.errorString()};
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished(60000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

const QString ModeratorName = QStringLiteral("Хранитель");
const QString ModeratorPassword = QStringLiteral("Сова полночная 7");
const QString AdministratorName = QStringLiteral("Казначей");
const QString AdministratorPassword = QStringLiteral("zoloto-42");

} // namespace

class StaffAccountsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void toolSetsBothAccounts();
    void signIn_data();
    void signIn();
    void withoutSettingsNothingMatches();
    void identicalCredentialsGiveBothBoxesAndLevelTwo();
    void noWayBackToLevelThree_data();
    void noWayBackToLevelThree();
    void toolRefusals_data();
    void toolRefusals();
    void hashes_data();
    void hashes();
    void otherHashLengthRefusedAtOnce_data();
    void otherHashLengthRefusedAtOnce();
    void signInLeavesWindowFree();

private:
    QTemporaryDir m_installation;
};

void StaffAccountsTest::initTestCase()
{
    QVERIFY2(QFile::exists(toolPath()), "build the tevrin-staff target first");
    const QString folder = m_installation.path();
    ToolRun run = runTool({"--folder", folder, "moderator", ModeratorName}, (ModeratorPassword + "\n").toUtf8());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    run = runTool({"--folder", folder, "administrator", AdministratorName}, AdministratorPassword.toUtf8());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
}

void StaffAccountsTest::toolSetsBothAccounts()
{
    QFile file(StaffAccounts::fileIn(m_installation.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray settings = file.readAll();
    QVERIFY(settings.contains(("ModeratorUser=" + ModeratorName).toUtf8()));
    QVERIFY(settings.contains(("AdministratorUser=" + AdministratorName).toUtf8()));
    QVERIFY(settings.contains("ModeratorPassword=pbkdf2-sha256$"));
    QVERIFY(settings.contains("AdministratorPassword=pbkdf2-sha256$"));
    for (const QString& password : {ModeratorPassword, AdministratorPassword}) {
        QVERIFY(!settings.contains(password.toUtf8()));
        QVERIFY(!settings.contains(password.toUtf8().toBase64()));
    }

    const StaffAccounts accounts = StaffAccounts::parse(settings);
    QVERIFY(accounts.matches(StaffRole::Moderator, ModeratorName, ModeratorPassword));
    QVERIFY(accounts.matches(StaffRole::Administrator, AdministratorName, AdministratorPassword));
    QVERIFY(!accounts.matches(StaffRole::Administrator, ModeratorName, ModeratorPassword));
}

void StaffAccountsTest::signIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("level");
    QTest::newRow("moderator") << ModeratorName << ModeratorPassword << 1;
    QTest::newRow("administrator") << AdministratorName << AdministratorPassword << 2;
    QTest::newRow("user name in other letter case") << ModeratorName.toLower() << ModeratorPassword << 3;
    QTest::newRow("password in other letter case") << AdministratorName << AdministratorPassword.toUpper() << 3;
    QTest::newRow("user name with a space") << ModeratorName + " " << ModeratorPassword << 3;
    QTest::newRow("the other role's password") << ModeratorName << AdministratorPassword << 3;
    QTest::newRow("empty") << ""
                           << "" << 3;
}

void StaffAccountsTest::signIn()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, level);
    TestProgram program;
    QFile::copy(StaffAccounts::fileIn(m_installation.path()), StaffAccounts::fileIn(program.folder.path()));
    program.start();
    program.show();
    program.find<QLineEdit>("Edit20")->setText(user);
    program.find<QLineEdit>("Edit21")->setText(password);
    program.click(QStringLiteral("Button39"));
    program.waitForStaffSignIn();
    QCOMPARE(int(program.windows->context.state.accessLevel), level);
    QCOMPARE(program.dialogs.boxes.size(), level == 3 ? 0 : 1);
}

void StaffAccountsTest::withoutSettingsNothingMatches()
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
    QCOMPARE(int(program.windows->context.state.accessLevel), 3);
    QVERIFY(program.dialogs.boxes.isEmpty());
}

// The two checks are independent and the administrator's comes second, so it wins.
void StaffAccountsTest::identicalCredentialsGiveBothBoxesAndLevelTwo()
{
    TestProgram program;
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
    QCOMPARE(program.dialogs.boxes[0].caption, QStringLiteral("Внимание! Все опции разрешены!"));
    QCOMPARE(program.dialogs.boxes[1].caption, QStringLiteral("Внимание! Некоторые опции разрешены!"));
    QCOMPARE(int(program.windows->context.state.accessLevel), 2);
    // Only the final level is applied: the merit-point grid gets no cell editing.
    QVERIFY(program.find<QPushButton>("Button24")->isEnabled());
    QVERIFY(!program.find<StringGrid>("StringGrid1")->editingEnabled());
}

void StaffAccountsTest::noWayBackToLevelThree_data()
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

void StaffAccountsTest::noWayBackToLevelThree()
{
    QFETCH(int, level);
    QFETCH(QString, user);
    QFETCH(QString, password);
    TestProgram program;
    QFile::copy(StaffAccounts::fileIn(m_installation.path()), StaffAccounts::fileIn(program.folder.path()));
    program.start();
    program.show();
    auto signIn = [&program](const QString& name, const QString& secret) {
        program.find<QLineEdit>("Edit20")->setText(name);
        program.find<QLineEdit>("Edit21")->setText(secret);
        program.click(QStringLiteral("Button39"));
        program.waitForStaffSignIn();
    };
    signIn(level == 1 ? ModeratorName : AdministratorName, level == 1 ? ModeratorPassword : AdministratorPassword);
    program.dialogs.clear();

    signIn(user, password);
    QCOMPARE(int(program.windows->context.state.accessLevel), level);
    QVERIFY(program.dialogs.boxes.isEmpty());
    QVERIFY(program.find<QPushButton>("Button24")->isEnabled());
    QCOMPARE(program.find<QLineEdit>("Edit20")->text(), user); // the fields are not cleared
}

void StaffAccountsTest::toolRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no user") << QStringList{"moderator"} << QByteArray("x\n") << 2;
    QTest::newRow("unknown role") << QStringList{"boss", "Иван"} << QByteArray("x\n") << 2;
    QTest::newRow("empty password") << QStringList{"moderator", "Иван"} << QByteArray("\n") << 1;
    QTest::newRow("no input") << QStringList{"moderator", "Иван"} << QByteArray() << 1;
    QTest::newRow("missing folder") << QStringList{"--folder", "/nonexistent/tevrin", "moderator", "Иван"}
                                    << QByteArray("x\n") << 1;
}

void StaffAccountsTest::toolRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    if (!arguments.contains(QStringLiteral("--folder")))
        arguments = QStringList{"--folder", folder.path()} + arguments;
    const ToolRun run = runTool(arguments, input);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(!run.errors.isEmpty());
    QVERIFY(!QFile::exists(StaffAccounts::fileIn(folder.path())));
}

void StaffAccountsTest::hashes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("matches");
    const QString hash = hashStaffPassword(QStringLiteral("пароль"));
    QStringList parts = hash.split(u'$');
    QTest::newRow("as written") << hash << true;
    QTest::newRow("fewer rounds") << QStringList{parts[0], "1000", parts[2], parts[3]}.join(u'$') << false;
    QTest::newRow("other salt") << QStringList{parts[0], parts[1], "AAAAAAAAAAAAAAAAAAAAAA==", parts[3]}.join(u'$')
                                << false;
    QTest::newRow("cut hash") << QStringList{parts[0], parts[1], parts[2], parts[3].left(20)}.join(u'$') << false;
    QTest::newRow("longer hash") << QStringList{parts[0], parts[1], parts[2], QByteArray(33, 'h').toBase64()}.join(u'$')
                                 << false;
    QTest::newRow("not base64") << QStringList{parts[0], parts[1], "***", parts[3]}.join(u'$') << false;
    QTest::newRow("other scheme") << QStringList{"md5", parts[1], parts[2], parts[3]}.join(u'$') << false;
    QTest::newRow("the password itself") << "пароль" << false;
    QTest::newRow("empty") << "" << false;
}

void StaffAccountsTest::hashes()
{
    QFETCH(QString, stored);
    QFETCH(bool, matches);
    QCOMPARE(staffPasswordMatches(QStringLiteral("пароль"), stored), matches);
}

void StaffAccountsTest::otherHashLengthRefusedAtOnce_data()
{
    QTest::addColumn<int>("hashBytes");
    QTest::newRow("3200 bytes") << 3200;
    QTest::newRow("one byte more") << StaffHashing::HashBytes + 1;
    QTest::newRow("one byte less") << StaffHashing::HashBytes - 1;
}

// The length of a stored hash sets the work of checking it: a settings file with another one
// is refused as broken before anything is hashed.
void StaffAccountsTest::otherHashLengthRefusedAtOnce()
{
    QFETCH(int, hashBytes);
    TestProgram program;
    QStringList parts = hashStaffPassword(ModeratorPassword).split(u'$');
    parts[3] = QString::fromLatin1(QByteArray(hashBytes, 'h').toBase64());
    program.writeFile("\\staff.ini",
        ("[Staff]\r\nModeratorUser=" + ModeratorName + "\r\nModeratorPassword=" + parts.join(u'$') + "\r\n").toUtf8());
    program.start();
    program.show();
    program.find<QLineEdit>("Edit20")->setText(ModeratorName);
    program.find<QLineEdit>("Edit21")->setText(ModeratorPassword);
    program.click(QStringLiteral("Button39"));
    QVERIFY(!program.form1()->staffSignInRunning());
    QCOMPARE(program.dialogs.messageTexts(),
        QStringList{QStringLiteral("Файл учётных записей администрации \"%1\" повреждён. Задайте учётные записи "
                                   "заново программой tevrin-staff.")
                        .arg(QDir::toNativeSeparators(program.path("\\staff.ini")))});
    QCOMPARE(int(program.windows->context.state.accessLevel), 3);
}

// The hashing runs beside the window: "Ок" returns at once and is off until the outcome is in;
// a second press meanwhile counts for nothing.
void StaffAccountsTest::signInLeavesWindowFree()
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
    QVERIFY(program.form1()->staffSignInRunning());
    QVERIFY(!ok->isEnabled());
    QCOMPARE(int(program.windows->context.state.accessLevel), 3);
    program.form1()->Button39Click();
    program.waitForStaffSignIn();
    QVERIFY(ok->isEnabled());
    QCOMPARE(int(program.windows->context.state.accessLevel), 1);
    QCOMPARE(program.dialogs.boxes.size(), 1);
}

TEVRIN_TEST_MAIN(StaffAccountsTest)
#include "test_staff_accounts.moc"

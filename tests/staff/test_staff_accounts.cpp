#include "support/TestMain.h"

#include "staff/StaffAccounts.h"
#include "staff/StaffTool.h"

#include <QFile>
#include <QTemporaryDir>

// The accounts as tevrin-staff writes them and their hashes as a sign-in checks them.
class StaffAccountsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void toolSetsBothAccounts();
    void toolRefusals_data();
    void toolRefusals();
    void hashes_data();
    void hashes();

private:
    QTemporaryDir m_installation;
};

void StaffAccountsTest::initTestCase()
{
    QVERIFY2(QFile::exists(staffToolPath()), "build the tevrin-staff target first");
    const ToolRun run = setBothStaffAccounts(m_installation.path());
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
    const ToolRun run = runStaffTool(arguments, input);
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

TEVRIN_TEST_MAIN(StaffAccountsTest)
#include "test_staff_accounts.moc"

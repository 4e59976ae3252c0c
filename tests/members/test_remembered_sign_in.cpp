/*
 * Checks how a nick and password get from one start to the next: the nick in the file "\log", the
 * password in a credential store under a key that depends on the program folder. The tests prepare
 * file and store, start the program, and compare the sign-in fields with what is kept. A second
 * start() on the same fixture stands for a restart, since the folder and the in-memory store live
 * on in the fixture.
 */
#include "support/TestMain.h"

#include "MembersFixture.h"

#include "core/Cp1251.h"
#include "members/RememberedSignIn.h"

#include <QDir>

namespace {

// Asks the class under test for its key, so the tests need not repeat how it is formed. The
// const_cast is there because the constructor takes the store by non-const reference; the
// temporary object is asked for nothing but the key.
QString storeKeyOf(const TestProgram& program)
{
    return RememberedSignIn(ProgramFolder(program.folder.path()), const_cast<MemoryCredentialStore&>(program.credentials))
        .storeKey();
}

} // namespace

class RememberedSignInTest : public QObject {
    Q_OBJECT
private slots:
    void survivesARestart_data();
    void survivesARestart();
    void olderFileWithThePasswordOnLine2();
    void storeUnavailable();
    void installationsKeepTheirOwnPasswords();
    void unreadableFileIsReportedAtStart();
};

void RememberedSignInTest::survivesARestart_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("Запомнить checked") << true;
    QTest::newRow("Запомнить unchecked") << false;
}

void RememberedSignInTest::survivesARestart()
{
    QFETCH(bool, remember);
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 42);
    // What an earlier sign-in with the box checked left behind.
    f.program.writeFile(QStringLiteral("\\log"), toCp1251(u"Старый\r\n\r\n"));
    // The program folder exists before start(), so the key can be worked out here. Старый and 7
    // differ from the values signed in with below, so a leftover would be noticed in both rows.
    f.program.credentials.secrets.insert(storeKeyOf(f.program), QStringLiteral("7"));
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("42"), remember);
    QCOMPARE(f.program.dialogs.messageTexts(), QStringList{QStringLiteral("Вы успешно вошли!")});

    if (remember) {
        QCOMPARE(f.program.readFile(QStringLiteral("\\log")), toCp1251(u"Ёжик\r\n\r\n"));
        QCOMPARE(f.program.credentials.secrets.value(storeKeyOf(f.program)), QStringLiteral("42"));
    } else {
        // Signing in with the box unchecked also forgets what was remembered before: the file goes
        // and the store ends up empty.
        QVERIFY(!f.program.exists(QStringLiteral("\\log")));
        QVERIFY(f.program.credentials.secrets.isEmpty());
    }

    f.start(); // a new main window on the same folder
    QCOMPARE(f.control("Edit1")->text(), remember ? QStringLiteral("Ёжик") : QString());
    QCOMPARE(f.control("Edit2")->text(), remember ? QStringLiteral("42") : QString());
    QCOMPARE(f.control<QCheckBox>("CheckBox1")->isChecked(), remember);
    if (remember) {
        f.press("Button1");
        QCOMPARE(f.caption(), QStringLiteral("Tevrin 1.2   Вы вошли как   Ёжик"));
    }
}

void RememberedSignInTest::olderFileWithThePasswordOnLine2()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 42);
    f.program.writeFile(QStringLiteral("\\log"), toCp1251(u"Ёжик\r\n42\r\n"));
    f.program.credentials.secrets.insert(storeKeyOf(f.program), QStringLiteral("999")); // line 2 wins
    f.start();
    QCOMPARE(f.control("Edit1")->text(), QStringLiteral("Ёжик"));
    QCOMPARE(f.control("Edit2")->text(), QStringLiteral("42"));
    QVERIFY(f.control<QCheckBox>("CheckBox1")->isChecked());

    // The next write moves the password into the store.
    f.press("Button1");
    QCOMPARE(f.program.readFile(QStringLiteral("\\log")), toCp1251(u"Ёжик\r\n\r\n"));
    QCOMPARE(f.program.credentials.secrets.value(storeKeyOf(f.program)), QStringLiteral("42"));
    f.start();
    QCOMPARE(f.control("Edit2")->text(), QStringLiteral("42"));
}

void RememberedSignInTest::storeUnavailable()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 42);
    f.program.credentials.available = false;
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("42"), true);
    QCOMPARE(f.caption(), QStringLiteral("Tevrin 1.2   Вы вошли как   Ёжик"));
    // The sign-in itself succeeds; that the password was not kept is told in a second box, after
    // the success message.
    QCOMPARE(f.program.dialogs.boxes.size(), 2);
    QCOMPARE(f.program.dialogs.boxes[0].text, QStringLiteral("Вы успешно вошли!"));
    QCOMPARE(f.program.dialogs.boxes[1].caption, QStringLiteral("Пароль не запомнен"));
    QCOMPARE(f.program.dialogs.boxes[1].icon, BoxIcon::Information);
    QCOMPARE(f.program.readFile(QStringLiteral("\\log")), toCp1251(u"Ёжик\r\n\r\n"));

    f.program.dialogs.clear();
    // Signing in again in the same run succeeds without repeating the notice.
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("42"), true);
    QCOMPARE(f.program.dialogs.messageTexts(), QStringList{QStringLiteral("Вы успешно вошли!")});

    f.start();
    QCOMPARE(f.control("Edit1")->text(), QStringLiteral("Ёжик"));
    QCOMPARE(f.control("Edit2")->text(), QString());
}

void RememberedSignInTest::installationsKeepTheirOwnPasswords()
{
    MembersFixture first;
    first.addMember(QStringLiteral("Ёжик"), 42);
    first.start();
    first.signIn(QStringLiteral("Ёжик"), QStringLiteral("42"), true);

    // A second installation on the same PC and store, with a copied "\log".
    MembersFixture second;
    // The copied secret stands under the first folder's key. The second program looks under the
    // key of its own folder and finds nothing, so the nick arrives with the file while the
    // password field stays empty.
    second.program.credentials.secrets = first.program.credentials.secrets;
    second.program.writeFile(QStringLiteral("\\log"), first.program.readFile(QStringLiteral("\\log")));
    second.start();
    QCOMPARE(second.control("Edit1")->text(), QStringLiteral("Ёжик"));
    QCOMPARE(second.control("Edit2")->text(), QString());
}

void RememberedSignInTest::unreadableFileIsReportedAtStart()
{
    MembersFixture f;
    // A folder named "log" takes the place of the file, so the path exists but cannot be read as a
    // file.
    QDir(f.program.folder.path()).mkdir(QStringLiteral("log"));
    f.start();
    QCOMPARE(f.program.dialogs.boxes.size(), 1);
    QCOMPARE(f.program.dialogs.last().icon, BoxIcon::Error);
    QVERIFY(!f.program.dialogs.last().text.isEmpty());
    QCOMPARE(f.control("Edit1")->text(), QString());
    QVERIFY(!f.control<QCheckBox>("CheckBox1")->isChecked());
}

TEVRIN_TEST_MAIN(RememberedSignInTest)
#include "test_remembered_sign_in.moc"

/*
 * Types bad passwords into the create-account window and into the sign-in field, then checks that
 * one fixed message appears and that the field stays masked. The data rows choose the window
 * through creating, and both branches end in the same checks on passwordField and the recorded
 * messages. Comparing the whole message list also shows that the typed text is not repeated in it.
 */
#include "support/TestMain.h"

#include "MembersFixture.h"

// A password is typed into a masked field, so a refusal of it names the field and what it
// takes, and never shows what was typed.
class MaskedNumbersTest : public QObject {
    Q_OBJECT
private slots:
    void refusalKeepsThePasswordHidden_data();
    void refusalKeepsThePasswordHidden();
};

void MaskedNumbersTest::refusalKeepsThePasswordHidden_data()
{
    QTest::addColumn<bool>("creating");
    QTest::addColumn<QString>("typed");
    QTest::newRow("create account, letters") << true << "abc";
    QTest::newRow("create account, digits and a letter") << true << "12a4";
    // Twenty digits exceed the largest qint64, 9223372036854775807, so this is refused with the
    // same message although it holds digits only.
    QTest::newRow("create account, too long") << true << "99999999999999999999";
    QTest::newRow("sign-in, letters") << false << "secret";
}

void MaskedNumbersTest::refusalKeepsThePasswordHidden()
{
    QFETCH(bool, creating);
    QFETCH(QString, typed);
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 42);
    f.start();
    QLineEdit* passwordField = nullptr;
    if (creating) {
        f.press("Button2");
        CreateAccountWindow* window = f.createWindow();
        MembersFixture::type(window->nickEdit, QStringLiteral("Лиса"));
        passwordField = window->passwordEdit;
        QTest::keyClicks(passwordField, typed);
        f.program.clickIn(window, "Button1");
    } else {
        MembersFixture::type(f.control("Edit1"), QStringLiteral("Ёжик"));
        passwordField = f.control("Edit2");
        QTest::keyClicks(passwordField, typed);
        QTest::keyClick(passwordField, Qt::Key_Return);
    }
    QCOMPARE(passwordField->echoMode(), QLineEdit::Password);
    QCOMPARE(f.program.dialogs.messageTexts(), QStringList{QStringLiteral("Пароль — только цифры.")});
    // Matters for the creating rows; the sign-in row never tries to make this file.
    QVERIFY(!f.program.exists(QStringLiteral("\\soklan\\Лиса.txt")));
}

TEVRIN_TEST_MAIN(MaskedNumbersTest)
#include "test_masked_numbers.moc"

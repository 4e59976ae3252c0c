/*
 * Drives the members tab and the create-account window as a user would and checks the screen, the
 * recorded dialogs and the profile files. A typical test writes profiles, starts the program,
 * signs in or selects a member, presses buttons by name and compares what is stored. Nick and
 * password change in two steps: Button4 or Button15 alters the profile held by the tab, and
 * Button11 writes it to disk. Answers for input and question boxes are queued before the press
 * that opens them, and recorded dialogs are often cleared after a sign-in so that later counts
 * start at zero.
 */
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "MembersFixture.h"

#include "core/Cp1251.h"
#include "core/LittleEndian.h"
#include "members/view/MainCaptions.h"
#include "members/NickRule.h"
#include "ui/ErrorBox.h"
#include "ui/Hints.h"
#include "ui/ModelListBox.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The nick follows directly, so tests append it; the trailing spaces are part of the expected
// caption.
const QString SignedInAs = QStringLiteral("Tevrin 1.2   Вы вошли как   ");
const QString NotSignedIn = QStringLiteral("Tevrin 1.2  (Вход не выполнен)");

QString openError(const QString& path)
{
    // The path is turned to native separators and the reason is taken from missingFileText(), so
    // the expected text is not tied to one platform's spelling.
    return QStringLiteral("Cannot open file \"%1\". %2.").arg(QDir::toNativeSeparators(path), missingFileText());
}

// Gives many parts of the record a recognisable value, so a save that drops or swaps one shows up.
// Passed to addMember() as fill, it leaves the nick and password set there alone.
void fillEverything(MemberProfile& profile)
{
    // Slot n holds "Вещь n", so a shifted index shows in the text itself: slot 0 has to appear in
    // Edit6 and slot 1 in Edit7.
    for (int slot = 0; slot < MemberProfile::EquipmentSlots; ++slot)
        profile.setEquipment(slot, QStringLiteral("Вещь %1").arg(slot));
    profile.setText(MemberProfile::About, QStringLiteral("Строка один\r\nСтрока два"));
    profile.setText(MemberProfile::Profession, QStringLiteral("Варлорд"));
    profile.setText(MemberProfile::Rank, QStringLiteral("Капитан"));
    // Tests read text 3 back from the file after a save, to prove that a save keeps what was in
    // the record and not just what they typed into fields.
    profile.setText(3, QStringLiteral("скрытый текст"));
    // The reserved number is written into the raw bytes and the profile rebuilt from them. Byte
    // offset 8 with four-byte numbers is index 2 (8 / 4), which reserved(2) reads back in a later
    // test.
    QByteArray bytes = profile.bytes();
    writeLittleEndian<quint32>(bytes, MemberProfile::ReservedOffset + 8, 0xA1B2C3D4u);
    profile = MemberProfile::fromBytes(bytes);
}

} // namespace

// QTest runs the private slots as test functions and calls a slot with the _data suffix before its
// namesake to supply the rows. Each test builds its own MembersFixture, so the files, sign-in and
// dialogs of one test do not reach the next.
class MembersTabTest : public QObject {
    Q_OBJECT
private slots:
    void controlsCaptionsAndHints();
    void createAccountWritesTheRecord();
    void createWindowKeepsItsFieldsAndDoesNotBlock();
    void createAccountRefusals_data();
    void createAccountRefusals();
    void nickInOtherLetterCaseIsTheSameFileOnWindows();
    void nickRuleAtCreateAndRename_data();
    void nickRuleAtCreateAndRename();
    void signIn_data();
    void signIn();
    void signInShowsOwnProfile();
    void passwordNotANumberKeepsTheSignIn();
    void viewShowsTheProfile();
    void viewOfAVanishedFile();
    void deleteOwnProfile();
    void changeNickThenSave();
    void changeNickToATakenNickIsRefused();
    void changeNickCancelledKeepsTheFile();
    void changePassword_data();
    void changePassword();
    void moderatorWithoutSignInEditsAnyProfile();
    void foreignProfileSaveKeepsTheSelectedMembersNickAndPassword();
    void hiddenBytesSurviveAViewAndASave();
    void saveWithoutSelection();
    void deleteAsksFirst();
};

// Runs without a single profile, since captions, hints, bold fonts and the starting read-only
// state have to be right before a member is picked.
void MembersTabTest::controlsCaptionsAndHints()
{
    MembersFixture f;
    f.start();
    auto* signInButton = f.control<QPushButton>("Button1");
    QCOMPARE(signInButton->text(), QStringLiteral("Войти"));
    QVERIFY(signInButton->font().bold());
    QCOMPARE(f.control<QCheckBox>("CheckBox1")->text(), QStringLiteral("Запомнить"));
    QCOMPARE(f.control("Edit2")->echoMode(), QLineEdit::Password);
    QCOMPARE(f.control<QPushButton>("Button11")->text(), QStringLiteral("Сохранить мою инфу"));
    QCOMPARE(hintOf(f.control("Edit12")), QStringLiteral("после того, как вы успешно зайдёте в программу, вы сможете "
                                                         "редактировать эти поля заносив туда свои данные"));
    QCOMPARE(hintOf(f.control("Edit4")),
        QStringLiteral("Вы сможете изменить это поле только полсле того, как войдёте в программу"));
    QVERIFY(!hintOf(signInButton).isEmpty());
    QVERIFY(!hintOf(f.control<QCheckBox>("CheckBox1")).isEmpty());
    // Labels lead keyboard users to their fields.
    auto* label = f.tab()->findChild<QLabel*>("Edit18Label");
    QCOMPARE(label->text(), QStringLiteral("Пуха"));
    QCOMPARE(label->buddy(), f.control("Edit18"));
    QCOMPARE(f.tab()->findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("Экипировка"));
    QCOMPARE(f.tab()->findChild<QGroupBox*>("GroupBox2")->title(), QStringLiteral("Инфо"));
    // At start the profile fields are read-only, the rank is not.
    QVERIFY(f.profileFieldsReadOnly());
    QVERIFY(!f.control("Edit4")->isReadOnly());

    // The window object exists before Button2 is pressed, so its labels can be checked without
    // opening it.
    auto* form2 = f.createWindow();
    auto* nickLabel = form2->findChild<QLabel*>("Label1");
    QCOMPARE(nickLabel->text(), QStringLiteral("Ваш ник"));
    QVERIFY(nickLabel->font().bold());
    QVERIFY(form2->findChild<QLabel*>("Label2")->font().bold());
    QCOMPARE(form2->passwordEdit->echoMode(), QLineEdit::Password);
}

// Compares the new file with bytes laid out by hand and not through MemberProfile, so a mistake
// shared by its reading and writing code could not hide.
void MembersTabTest::createAccountWritesTheRecord()
{
    MembersFixture f;
    f.start();
    f.press("Button2");
    CreateAccountWindow* form2 = f.createWindow();
    QVERIFY(form2->isVisible());
    MembersFixture::type(form2->nickEdit, QStringLiteral("Ёжик"));
    MembersFixture::type(form2->passwordEdit, QStringLiteral("1234567890123"));
    form2->aboutMemo->setPlainText(QStringLiteral("Первая\nВторая"));
    MembersFixture::type(form2->professionEdit, QStringLiteral("ТК"));
    f.program.clickIn(form2, "Button1");

    // Starts as zeros, so the parts of the record left unset must be zero in the file too. A
    // string is a length byte followed by its Windows-1251 text: "Ёжик" puts 4 in byte 0 and its
    // letters in bytes 1 to 4.
    QByteArray expected(MemberProfile::Size, '\0');
    expected[0] = 4;
    expected.replace(1, 4, toCp1251(u"Ёжик"));
    // Takes eight bytes, 2128 to 2135. The number is larger than 32 bits can hold, so a password
    // narrowed on the way would fail here.
    writeLittleEndian<qint64>(expected, 2128, 1234567890123LL);
    // The memo's single line feed becomes two bytes in the file: 6 letters + 2 + 6 letters = 14.
    // The next length byte sits at 2357, which leaves the 200 bytes from 2157 to 2356 between the
    // two.
    expected[2156] = 14;
    expected.replace(2157, 14, toCp1251(u"Первая\r\nВторая"));
    expected[2357] = 2;
    expected.replace(2358, 2, toCp1251(u"ТК"));
    QCOMPARE(f.storedBytes(QStringLiteral("Ёжик")), expected);
    QVERIFY(!form2->isVisible());
    QCOMPARE(f.members(), QStringList{QStringLiteral("Ёжик")});
    // Told, and the nick is ready in "Логин" for the first sign-in.
    QCOMPARE(f.program.dialogs.boxes.size(), 1);
    QCOMPARE(f.program.dialogs.last().caption, QStringLiteral("Создать аккаунт"));
    QCOMPARE(f.program.dialogs.last().text, QStringLiteral("Аккаунт Ёжик создан. Введите пароль и нажмите \"Войти\"."));
    QCOMPARE(f.program.dialogs.last().icon, BoxIcon::Information);
    QCOMPARE(f.control("Edit1")->text(), QStringLiteral("Ёжик"));
}

// Closing hides the window and neither clears nor destroys it: form2 stays valid, and the second
// press of Button2 shows it with the nick still typed.
void MembersTabTest::createWindowKeepsItsFieldsAndDoesNotBlock()
{
    MembersFixture f;
    f.start();
    f.press("Button2");
    CreateAccountWindow* form2 = f.createWindow();
    QVERIFY(!form2->isModal());
    // Both checks are needed: isModal() speaks of form2 alone, activeModalWidget() of the whole
    // application.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    MembersFixture::type(form2->nickEdit, QStringLiteral("Ник"));
    form2->close();
    QVERIFY(!form2->isVisible());
    f.press("Button2");
    QVERIFY(form2->isVisible());
    QCOMPARE(form2->nickEdit->text(), QStringLiteral("Ник"));
    // The main window goes on taking input meanwhile.
    f.press("Button9");
    QVERIFY(f.program.dialogs.boxes.isEmpty());
}

void MembersTabTest::createAccountRefusals_data()
{
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "Ёжик"
                                  << "12a" << false << "Пароль — только цифры.";
    QTest::newRow("profile exists") << "Ёжик"
                                    << "5" << true
                                    << "Аккаунт \"Ёжик\" уже есть на этом компьютере. Ничего не создано: выберите "
                                       "другой ник или войдите под этим.";
    QTest::newRow("path in the nick") << "../Ёжик"
                                      << "5" << false
                                      << "Ник становится именем файла профиля и поэтому не может содержать символы "
                                         "\\ / : * ? \" < > |.";
}

void MembersTabTest::createAccountRefusals()
{
    QFETCH(QString, nick);
    QFETCH(QString, password);
    QFETCH(bool, fileExists);
    QFETCH(QString, message);
    MembersFixture f;
    if (fileExists)
        f.addMember(nick, 77, fillEverything);
    // Taken before the program starts and compared after the refusal, so an existing profile must
    // keep its bytes and a nick without a file must still read the same.
    const QByteArray before = f.storedBytes(nick);
    f.start();
    f.press("Button2");
    CreateAccountWindow* form2 = f.createWindow();
    MembersFixture::type(form2->nickEdit, nick);
    MembersFixture::type(form2->passwordEdit, password);
    f.program.clickIn(form2, "Button1");

    QCOMPARE(f.program.dialogs.boxes.size(), 1);
    QCOMPARE(f.program.dialogs.last().icon, BoxIcon::Error);
    if (!message.isEmpty())
        QCOMPARE(f.program.dialogs.last().text, message);
    else
        QVERIFY(f.program.dialogs.last().text.startsWith(QStringLiteral("Cannot create file")));
    QCOMPARE(f.storedBytes(nick), before);
    // The nick "../Ёжик" joined to the soklan folder would lead to this file one level up, so its
    // absence shows that the nick did not escape the folder.
    QVERIFY(!f.program.exists(QStringLiteral("\\Ёжик.txt")));
    // A refusal leaves the window open with its entries, so the user can correct them; only a
    // successful creation hides it.
    QVERIFY(form2->isVisible());
}

// Where file names ignore letter case, ВАСЯ.txt opens Вася.txt, so creating the second account
// would overwrite the first although the nicks differ as text. Where letter case counts the two
// are separate files and the expected refusal would not apply.
void MembersTabTest::nickInOtherLetterCaseIsTheSameFileOnWindows()
{
#ifndef Q_OS_WIN
    QSKIP("only Windows file names ignore letter case");
#else
    MembersFixture f;
    f.addMember(QStringLiteral("Вася"), 77, fillEverything);
    const QByteArray before = f.storedBytes(QStringLiteral("Вася"));
    f.start();
    f.press("Button2");
    CreateAccountWindow* form2 = f.createWindow();
    MembersFixture::type(form2->nickEdit, QStringLiteral("ВАСЯ"));
    MembersFixture::type(form2->passwordEdit, QStringLiteral("5"));
    f.program.clickIn(form2, "Button1");

    QCOMPARE(f.program.dialogs.messageTexts(),
        QStringList{QStringLiteral("Аккаунт \"ВАСЯ\" уже есть на этом компьютере. Ничего не создано: выберите "
                                   "другой ник или войдите под этим.")});
    // One entry in the old spelling rules out both a second file and a renamed one.
    QCOMPARE(QDir(f.program.path(QStringLiteral("\\soklan"))).entryList(QDir::Files), QStringList{"Вася.txt"});
    QCOMPARE(f.storedBytes(QStringLiteral("Вася")), before);
    QCOMPARE(f.members(), QStringList{"Вася"});
#endif
}

void MembersTabTest::nickRuleAtCreateAndRename_data()
{
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("refusal"); // a part of the message; empty when the nick is taken
    QTest::newRow("empty") << ""
                           << "Ник не может быть пустым.";
    // The limit counts Windows-1251 bytes, where Я takes one: 100 is still accepted and 101 is the
    // first length refused. Counted in UTF-8, both would be twice as long.
    QTest::newRow("100 bytes") << QString(100, u'Я') << "";
    QTest::newRow("101 bytes") << QString(101, u'Я') << "Ник длиннее 100 символов (в нём 101)";
    QTest::newRow("one character outside 1251") << "Ёжик中"
                                                << "Windows-1251: «中»";
    // This character lies outside the basic plane, so a QString holds it as two code units. The
    // message has to quote the whole character and not one half of it.
    QTest::newRow("emoji") << QStringLiteral("Ёжик\U0001F994") << QStringLiteral("«\U0001F994»");
    QTest::newRow("reserved name") << "CON"
                                   << "зарезервированным именем Windows";
    // Windows reserves a device name even when an extension follows, so lpt1.Ёж is refused just
    // like CON.
    QTest::newRow("reserved name with extension") << "lpt1.Ёж"
                                                  << "зарезервированным именем Windows";
    QTest::newRow("trailing dot") << "Ёжик."
                                  << "не может заканчиваться точкой или пробелом";
    QTest::newRow("trailing space") << "Ёжик "
                                    << "не может заканчиваться точкой или пробелом";
    QTest::newRow("colon") << "Ёж:ик"
                           << "не может содержать символы";
    QTest::newRow("line feed") << "Ёж\nик"
                               << "управляющие символы";
}

// Every nick refused here could never sign in or could not be a profile file on Windows.
void MembersTabTest::nickRuleAtCreateAndRename()
{
    QFETCH(QString, nick);
    QFETCH(QString, refusal);
    // True means that the nick is accepted, not that another member already has it.
    const bool taken = refusal.isEmpty();
    {
        // The inner scope ends the first fixture before the rename half builds its own, so an
        // account created here cannot affect the rename.
        MembersFixture f;
        f.start();
        f.press("Button2");
        CreateAccountWindow* form2 = f.createWindow();
        // setText() puts the nick in whole. Sent as key events, the line feed of one row would not
        // be inserted by QLineEdit and the rule would never see it.
        form2->nickEdit->setText(nick);
        form2->passwordEdit->setText(QStringLiteral("5"));
        f.program.clickIn(form2, "Button1");
        if (taken) {
            QCOMPARE(f.program.dialogs.boxes.size(), 1);
            QCOMPARE(f.program.dialogs.last().caption, QStringLiteral("Создать аккаунт"));
            QCOMPARE(f.stored(nick).nick(), nick);
        } else {
            QCOMPARE(f.program.dialogs.boxes.size(), 1);
            QCOMPARE(f.program.dialogs.last().caption, NickRule::Caption);
            QCOMPARE(f.program.dialogs.last().icon, BoxIcon::Error);
            QVERIFY2(f.program.dialogs.last().text.contains(refusal), qPrintable(f.program.dialogs.last().text));
            // An empty folder also rules out a file made under a shortened or altered form of the
            // refused nick.
            QVERIFY(QDir(f.program.path(QStringLiteral("\\soklan"))).isEmpty());
            QVERIFY(form2->isVisible());
        }
    }
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1);
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    f.select(QStringLiteral("Ёжик"));
    // Drops the sign-in message, so the counts below cover the rename alone.
    f.program.dialogs.clear();
    f.program.dialogs.inputAnswers.enqueue(nick);
    f.press("Button4");
    // Looks at the profile held by the tab and not at the file, because Button4 changes only the
    // former until a save.
    QCOMPARE(f.tab()->currentProfile().nick(), taken ? nick : QStringLiteral("Ёжик"));
    QCOMPARE(f.program.dialogs.boxes.size(), taken ? 1 : 2); // the input box, then the refusal
    if (!taken) {
        QCOMPARE(f.program.dialogs.last().caption, NickRule::Caption);
        QVERIFY(f.program.dialogs.last().text.contains(refusal));
    }
}

void MembersTabTest::signIn_data()
{
    QTest::addColumn<QString>("fileName"); // the profile file's nick part
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QString>("typedNick");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("signedIn");

    MemberProfile hedgehog;
    hedgehog.setNick(QStringLiteral("Ёжик"));
    hedgehog.setPasswordNumber(42);
    const QByteArray bytes = hedgehog.bytes();
    QTest::newRow("right") << "Ёжик" << bytes << "Ёжик"
                           << "42"
                           << "Вы успешно вошли!" << true;
    // The password is compared as a number and not as text: "0042" reads as 42 and matches.
    QTest::newRow("leading zeros") << "Ёжик" << bytes << "Ёжик"
                                   << "0042"
                                   << "Вы успешно вошли!" << true;
    QTest::newRow("wrong number") << "Ёжик" << bytes << "Ёжик"
                                  << "43"
                                  << "Не верный пароль!" << false;
    // As a file system that ignores letter case finds it: the nick inside still has to match.
    QTest::newRow("other letter case") << "ёжик" << bytes << "ёжик"
                                       << "42"
                                       << "Не верный пароль!" << false;
    QTest::newRow("not a number") << "Ёжик" << bytes << "Ёжик"
                                  << "4x2"
                                  << "Пароль — только цифры." << false;
    // "missing" here and "outside" in the last row are markers, not texts. signIn() replaces the
    // first with the full message, which needs the path of the test folder, and checks the second
    // only by how the message begins.
    QTest::newRow("missing file") << "Ёжик" << bytes << "Никто"
                                  << "42"
                                  << "missing" << false;
    // A full record is 3168 bytes: a later test adds 832 to reach 4000. A file cut to 3000
    // therefore ends before the record is complete, and the sign-in has to fail although the nick
    // and password lie within the part that is left.
    QTest::newRow("short file") << "Ёжик" << bytes.left(3000) << "Ёжик"
                                << "42"
                                << "Stream read error." << false;
    QTest::newRow("path in the nick") << "Ёжик" << bytes << "../soklan/Ёжик"
                                      << "42"
                                      << "outside" << false;
}

void MembersTabTest::signIn()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, typedNick);
    QFETCH(QString, typedPassword);
    QFETCH(QString, message);
    QFETCH(bool, signedIn);
    MembersFixture f;
    f.program.writeFile(QStringLiteral("\\soklan\\") + fileName + ".txt", fileBytes);
    f.start();
    f.signIn(typedNick, typedPassword);

    if (message == u"missing")
        message = openError(f.program.path(QStringLiteral("\\soklan\\Никто.txt")));
    QCOMPARE(f.program.dialogs.messageTexts().size(), 1);
    const auto& box = f.program.dialogs.last();
    if (message == u"outside") {
        QVERIFY(box.text.startsWith(QStringLiteral("Cannot open file")));
    } else {
        QCOMPARE(box.text, message);
    }
    // Chooses the expected icon by first letter. "Вы успешно вошли!" and "Не верный пароль!"
    // answer the sign-in itself and carry no icon; the other messages begin with П, C or S, or are
    // the marker "outside", and are errors.
    const bool plain = message.startsWith(QStringLiteral("В")) || message.startsWith(QStringLiteral("Н"));
    QCOMPARE(box.icon, plain ? BoxIcon::None : BoxIcon::Error);
    QCOMPARE(box.caption, applicationTitle());
    // State, caption and fields have to agree in each row, so a failed sign-in may not leave a
    // nick behind or open a field.
    QCOMPARE(f.program.windows->context.state.signedIn(), signedIn);
    QCOMPARE(f.program.windows->context.state.signedInNick(), signedIn ? QStringLiteral("Ёжик") : QString());
    QCOMPARE(f.caption(), signedIn ? SignedInAs + QStringLiteral("Ёжик") : NotSignedIn);
    QCOMPARE(f.profileFieldsEditable(), signedIn);
    // signIn() leaves CheckBox1 off here, so nothing may be remembered on disk, not even after a
    // success.
    QVERIFY(!f.program.exists(QStringLiteral("\\log")));
}

// Лиса is selected first so that the sign-in has something to change: it must move both the
// selection and the shown profile to the member who signed in.
void MembersTabTest::signInShowsOwnProfile()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1, fillEverything);
    f.addMember(QStringLiteral("Лиса"), 2);
    f.start();
    f.select(QStringLiteral("Лиса"));
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    QCOMPARE(f.caption(), SignedInAs + QStringLiteral("Ёжик"));
    QCOMPARE(f.control("Edit6")->text(), QStringLiteral("Вещь 0"));
    auto* members = f.control<ModelListBox>("ListBox1");
    QCOMPARE(members->text(members->currentRow()), QStringLiteral("Ёжик"));
    QVERIFY(f.profileFieldsEditable());
}

// A password that is not a number is refused without ending the earlier sign-in: Ёжик stays in the
// caption and in the state although Edit1 now holds Лиса.
void MembersTabTest::passwordNotANumberKeepsTheSignIn()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1);
    f.addMember(QStringLiteral("Лиса"), 2);
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    f.signIn(QStringLiteral("Лиса"), QStringLiteral("два"));
    QCOMPARE(f.program.dialogs.last().text, QStringLiteral("Пароль — только цифры."));
    QCOMPARE(f.caption(), SignedInAs + QStringLiteral("Ёжик"));
    QCOMPARE(f.program.windows->context.state.signedInNick(), QStringLiteral("Ёжик"));
}

void MembersTabTest::viewShowsTheProfile()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1, fillEverything);
    f.addMember(QStringLiteral("Лиса"), 2);
    f.start();
    f.select(QStringLiteral("Ёжик"));
    QCOMPARE(f.control("Edit1")->text(), QStringLiteral("Ёжик"));
    // Equipment slot n is shown in Edit(6 + n), for example slot 2 in Edit8. The loop stops at
    // ShownEquipmentSlots because the record can hold slots that have no field.
    for (int slot = 0; slot < MemberProfile::ShownEquipmentSlots; ++slot)
        QCOMPARE(f.control(QStringLiteral("Edit%1").arg(6 + slot))->text(), QStringLiteral("Вещь %1").arg(slot));
    // The CR LF pair stored in the file comes back as a single line feed, the reverse of what
    // creating an account does.
    QCOMPARE(f.control<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("Строка один\nСтрока два"));
    QCOMPARE(f.control("Edit5")->text(), QStringLiteral("Варлорд"));
    QCOMPARE(f.control("Edit4")->text(), QStringLiteral("Капитан"));
    QVERIFY(f.profileFieldsReadOnly());
    QVERIFY(f.program.dialogs.boxes.isEmpty());

    // Signed in, one's own profile opens for editing and another's does not.
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    f.select(QStringLiteral("Лиса"));
    QVERIFY(f.profileFieldsReadOnly());
    // Лиса was written without equipment, so an empty Edit6 proves that the values of Ёжик, shown
    // just before, are gone.
    QCOMPARE(f.control("Edit6")->text(), QString());
    f.select(QStringLiteral("Ёжик"));
    QVERIFY(f.profileFieldsEditable());
}

void MembersTabTest::viewOfAVanishedFile()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1, fillEverything);
    f.start();
    // Removed after the start, so the list still names a member whose file no longer exists.
    QFile::remove(f.program.path(QStringLiteral("\\soklan\\Ёжик.txt")));
    f.select(QStringLiteral("Ёжик"));
    QCOMPARE(f.program.dialogs.messageTexts(),
        QStringList{openError(f.program.path(QStringLiteral("\\soklan\\Ёжик.txt")))});
    // The nick is shown even though no record could be read, while the equipment stays empty.
    QCOMPARE(f.control("Edit1")->text(), QStringLiteral("Ёжик"));
    QCOMPARE(f.control("Edit6")->text(), QString());
}

// Deleting one's own profile also ends the sign-in, as the caption and state would otherwise name
// a member without a file. The other member's file and list entry must survive.
void MembersTabTest::deleteOwnProfile()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1);
    f.addMember(QStringLiteral("Лиса"), 2);
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    f.select(QStringLiteral("Ёжик"));
    f.program.dialogs.clear();
    // Queued before the press because the box takes its answer as soon as it opens; without one
    // the deletion would be declined.
    f.program.dialogs.questionAnswers.enqueue(true);
    f.press("Button3");
    QVERIFY(!f.program.exists(QStringLiteral("\\soklan\\Ёжик.txt")));
    QVERIFY(f.program.exists(QStringLiteral("\\soklan\\Лиса.txt")));
    QCOMPARE(f.caption(), NotSignedIn);
    QVERIFY(!f.program.windows->context.state.signedIn());
    QCOMPARE(f.members(), QStringList{QStringLiteral("Лиса")});
    QCOMPARE(f.program.dialogs.boxes.size(), 1); // the question, nothing else
    QCOMPARE(f.program.dialogs.last().kind, RecordingDialogs::Kind::Question);

    // Without a sign-in a save is refused at the member level.
    f.select(QStringLiteral("Лиса"));
    const QByteArray before = f.storedBytes(QStringLiteral("Лиса"));
    f.press("Button11");
    QCOMPARE(f.program.dialogs.last().caption, QStringLiteral("Ошибка!"));
    QCOMPARE(f.storedBytes(QStringLiteral("Лиса")), before);
}

// Follows a rename through its stages: Button4 changes the nick in the tab, Button11 writes the
// new file and removes the old one, and the list, caption, state and remembered nick follow. The
// password and the unseen text must move along unchanged.
void MembersTabTest::changeNickThenSave()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 42, fillEverything);
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("42"), true);
    f.select(QStringLiteral("Ёжик"));
    f.program.dialogs.clear();
    f.program.dialogs.inputAnswers.enqueue(QStringLiteral("Ёж"));
    f.press("Button4");
    // The reference points at a recorded box, so it is read before the next press can record
    // another.
    const auto& ask = f.program.dialogs.last();
    QCOMPARE(ask.kind, RecordingDialogs::Kind::Input);
    QCOMPARE(ask.caption, QStringLiteral("Ввод текста"));
    QCOMPARE(ask.text, QStringLiteral("Пожалуйста, введите желаемый ник"));
    QCOMPARE(ask.initial, QStringLiteral("Ёжик"));
    QVERIFY(f.program.exists(QStringLiteral("\\soklan\\Ёжик.txt"))); // nothing written yet

    f.press("Button11");
    QCOMPARE(f.program.dialogs.last().text, QStringLiteral("Сохранение удачно."));
    QVERIFY(!f.program.exists(QStringLiteral("\\soklan\\Ёжик.txt")));
    const MemberProfile renamed = f.stored(QStringLiteral("Ёж"));
    QCOMPARE(renamed.nick(), QStringLiteral("Ёж"));
    QCOMPARE(renamed.passwordNumber(), 42);
    QCOMPARE(renamed.text(3), QStringLiteral("скрытый текст"));
    QCOMPARE(f.members(), QStringList{QStringLiteral("Ёж")});
    QCOMPARE(f.caption(), SignedInAs + QStringLiteral("Ёж"));
    QCOMPARE(f.program.windows->context.state.signedInNick(), QStringLiteral("Ёж"));
    // The file holds the nick on one line and then an empty line. Saving the rename has to update
    // it, or the remembered nick would point to a profile that is no longer there.
    QCOMPARE(f.program.readFile(QStringLiteral("\\log")), toCp1251(u"Ёж\r\n\r\n"));

    // The member signs in under the new nick, here and after a restart.
    f.program.dialogs.clear();
    f.signIn(QStringLiteral("Ёж"), QStringLiteral("42"), true);
    QCOMPARE(f.program.dialogs.messageTexts(), QStringList{QStringLiteral("Вы успешно вошли!")});
    // Nothing is typed after this restart. Button1 alone succeeds, so the nick and password must
    // come from what the remembered sign-in above stored.
    f.start();
    f.press("Button1");
    QCOMPARE(f.caption(), SignedInAs + QStringLiteral("Ёж"));
}

// The nick Лиса is valid in itself, but saving under it would replace another member's profile.
// The attempt has to leave both files byte for byte as they were and the sign-in under the old
// nick.
void MembersTabTest::changeNickToATakenNickIsRefused()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1);
    f.addMember(QStringLiteral("Лиса"), 2, fillEverything);
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    f.select(QStringLiteral("Ёжик"));
    const QByteArray own = f.storedBytes(QStringLiteral("Ёжик"));
    const QByteArray other = f.storedBytes(QStringLiteral("Лиса"));
    f.program.dialogs.inputAnswers.enqueue(QStringLiteral("Лиса"));
    f.press("Button4");
    // The checks come after both presses: whatever the rename did to the profile in the tab, the
    // save may not reach the file of Лиса.
    f.press("Button11");
    QCOMPARE(f.program.dialogs.last().icon, BoxIcon::Error);
    QVERIFY(f.program.dialogs.last().text.contains(QStringLiteral("\"Лиса\" уже есть")));
    QCOMPARE(f.storedBytes(QStringLiteral("Ёжик")), own);
    QCOMPARE(f.storedBytes(QStringLiteral("Лиса")), other);
    QCOMPARE(f.caption(), SignedInAs + QStringLiteral("Ёжик"));
}

void MembersTabTest::changeNickCancelledKeepsTheFile()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1);
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    f.select(QStringLiteral("Ёжик"));
    f.press("Button4"); // no answer queued: cancelled
    // The save has to treat the unanswered box as no rename at all and write under the old nick.
    f.press("Button11");
    QCOMPARE(f.members(), QStringList{QStringLiteral("Ёжик")});
    QCOMPARE(f.stored(QStringLiteral("Ёжик")).nick(), QStringLiteral("Ёжик"));
}

void MembersTabTest::changePassword_data()
{
    // An optional without a value stands for Cancel, one with an empty string for OK on an empty
    // field. Both keep the stored 42 and show no message.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<qint64>("storedPassword");
    QTest::addColumn<QString>("error");
    QTest::newRow("cancel") << std::optional<QString>() << qint64(42) << "";
    QTest::newRow("empty") << std::optional<QString>(QString()) << qint64(42) << "";
    QTest::newRow("not a number") << std::optional<QString>(QStringLiteral("сорок")) << qint64(42)
                                  << "Пароль — только цифры.";
    // A leading minus is accepted. The value lies below -2147483648, so it also needs all 64 bits
    // on its way to the file.
    QTest::newRow("a number") << std::optional<QString>(QStringLiteral("-9000000000")) << qint64(-9000000000LL) << "";
}

void MembersTabTest::changePassword()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(qint64, storedPassword);
    QFETCH(QString, error);
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 42);
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("42"));
    f.select(QStringLiteral("Ёжик"));
    f.program.dialogs.clear();
    f.program.dialogs.inputAnswers.enqueue(answer);
    f.press("Button15");
    // The input box is recorded first and a refusal would come after it. Its fields are read
    // before Button11 is pressed, as that adds to the same list.
    const auto& ask = f.program.dialogs.boxes.first();
    QCOMPARE(ask.caption, QStringLiteral("Ввод числа"));
    QCOMPARE(ask.text, QStringLiteral("Пожалуйста, введите желаемый пароль"));
    QCOMPARE(ask.initial, QString());
    QVERIFY(ask.masked);
    // messageTexts() does not count the input box, so the list is empty unless the answer was
    // refused.
    QCOMPARE(f.program.dialogs.messageTexts(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(f.stored(QStringLiteral("Ёжик")).passwordNumber(), 42); // nothing written yet
    f.press("Button11");
    QCOMPARE(f.stored(QStringLiteral("Ёжик")).passwordNumber(), storedPassword);
}

// Nobody signs in as a member here: the staff role alone opens the fields of a foreign profile and
// lets the save store both a new item and a new password.
void MembersTabTest::moderatorWithoutSignInEditsAnyProfile()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Лиса"), 2, fillEverything);
    f.start();
    f.becomeModerator();
    f.select(QStringLiteral("Лиса"));
    QVERIFY(f.profileFieldsEditable());
    MembersFixture::type(f.control("Edit6"), QStringLiteral("Шлем"));
    f.program.dialogs.clear();
    f.program.dialogs.inputAnswers.enqueue(QStringLiteral("77"));
    f.press("Button15");
    f.press("Button11");
    QCOMPARE(f.program.dialogs.last().caption, QStringLiteral("Сохранение инфы"));
    QCOMPARE(f.program.dialogs.last().icon, BoxIcon::Information);
    const MemberProfile saved = f.stored(QStringLiteral("Лиса"));
    QCOMPARE(saved.equipment(0), QStringLiteral("Шлем"));
    QCOMPARE(saved.passwordNumber(), 77);
    QCOMPARE(saved.nick(), QStringLiteral("Лиса"));

    // A failed sign-in leaves a moderator's fields open.
    f.signIn(QStringLiteral("Лиса"), QStringLiteral("1"));
    QCOMPARE(f.program.dialogs.last().text, QStringLiteral("Не верный пароль!"));
    QVERIFY(f.profileFieldsEditable());
}

// Guards against mixing two records. The shown profile and the record read by a sign-in belong to
// different members, and the save has to take nick, password and unseen parts from the shown one,
// or the fox would get the wolf's identity.
void MembersTabTest::foreignProfileSaveKeepsTheSelectedMembersNickAndPassword()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Лиса"), 2, fillEverything);
    f.addMember(QStringLiteral("Волк"), 3);
    f.start();
    f.becomeModerator();
    f.select(QStringLiteral("Лиса"));
    // A failed sign-in reads the wolf's record while the fox's profile stays on screen.
    f.signIn(QStringLiteral("Волк"), QStringLiteral("999"));
    MembersFixture::type(f.control("Edit7"), QStringLiteral("Мантия"));
    const QByteArray wolf = f.storedBytes(QStringLiteral("Волк"));
    f.press("Button11");

    const MemberProfile fox = f.stored(QStringLiteral("Лиса"));
    QCOMPARE(fox.nick(), QStringLiteral("Лиса"));
    QCOMPARE(fox.passwordNumber(), 2);
    QCOMPARE(fox.equipment(1), QStringLiteral("Мантия"));
    QCOMPARE(fox.equipment(0), QStringLiteral("Вещь 0"));
    // By the 6 + slot rule this would be Edit19, beyond the Edit6 to Edit18 range that the fixture
    // checks, so it covers a slot outside that range.
    QCOMPARE(fox.equipment(13), QStringLiteral("Вещь 13"));
    QCOMPARE(fox.text(3), QStringLiteral("скрытый текст"));
    // Index 2 is the number that fillEverything() wrote at byte offset 8 of the reserved area.
    QCOMPARE(fox.reserved(2), 0xA1B2C3D4u);
    QCOMPARE(f.storedBytes(QStringLiteral("Волк")), wolf);
    QCOMPARE(f.program.dialogs.last().text, QStringLiteral("Сохранение удачно."));
}

// A save must start from the bytes that were read and not from a fresh record: nothing on screen
// shows the gap byte, so a rebuilt record would lose it.
void MembersTabTest::hiddenBytesSurviveAViewAndASave()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1, fillEverything);
    QByteArray bytes = f.storedBytes(QStringLiteral("Ёжик"));
    bytes[2125] = 0x55;                 // the alignment gap, as another copy may leave it
    bytes.append(QByteArray(832, 'x')); // a 4000-byte file
    // Replaces the file before the start, so the program reads the altered bytes from the outset.
    f.program.writeFile(QStringLiteral("\\soklan\\Ёжик.txt"), bytes);
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    f.select(QStringLiteral("Ёжик"));
    f.press("Button11");
    // The gap byte and the rest of the record come back unchanged, while the 832 bytes past its
    // end are cut off: the saved file is exactly one record long.
    QCOMPARE(f.storedBytes(QStringLiteral("Ёжик")), bytes.left(MemberProfile::Size));
}

// Saving follows the shown profile, deleting follows the list row. With no row selected the two
// buttons therefore behave differently, and the test presses them one after the other.
void MembersTabTest::saveWithoutSelection()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Ёжик"), 1);
    f.addMember(QStringLiteral("Лиса"), 2);
    f.start();
    f.signIn(QStringLiteral("Ёжик"), QStringLiteral("1"));
    // Row -1 clears the selection, while the profile shown by the sign-in stays in the fields and
    // can still be edited.
    f.control<ModelListBox>("ListBox1")->setCurrentRow(-1);
    MembersFixture::type(f.control("Edit6"), QStringLiteral("Шлем"));
    f.program.dialogs.clear();
    // The shown profile is one's own: saving it needs no selection; deleting still does.
    f.press("Button11");
    f.press("Button3");
    // The order matters: the save succeeds first, then the deletion fails with the row number -1
    // in its message. The file checks below show that the save went to Ёжик alone and that nothing
    // was deleted.
    QCOMPARE(f.program.dialogs.messageTexts(),
        QStringList({QStringLiteral("Сохранение удачно."), QStringLiteral("List index out of bounds (-1)")}));
    QCOMPARE(f.stored(QStringLiteral("Ёжик")).equipment(0), QStringLiteral("Шлем"));
    QCOMPARE(f.stored(QStringLiteral("Лиса")).equipment(0), QString());
    QVERIFY(f.program.exists(QStringLiteral("\\soklan\\Ёжик.txt")));
}

// Declining must leave both the file and the list entry in place. The text is compared in full
// because it names the member and says that the server copy stays.
void MembersTabTest::deleteAsksFirst()
{
    MembersFixture f;
    f.addMember(QStringLiteral("Лиса"), 2);
    f.start();
    f.select(QStringLiteral("Лиса"));
    f.program.dialogs.clear();
    f.press("Button3"); // no answer queued: the box's default, "Нет"
    QCOMPARE(f.program.dialogs.boxes.size(), 1);
    QCOMPARE(f.program.dialogs.last().kind, RecordingDialogs::Kind::Question);
    QCOMPARE(f.program.dialogs.last().caption, QStringLiteral("Удаление профиля"));
    QCOMPARE(f.program.dialogs.last().text,
        QStringLiteral("Удалить профиль соклановца Лиса с этого компьютера? Копия на сервере останется."));
    QVERIFY(f.program.exists(QStringLiteral("\\soklan\\Лиса.txt")));
    QCOMPARE(f.members(), QStringList{QStringLiteral("Лиса")});
}

// The .moc include below is needed because the Q_OBJECT class is defined in this .cpp and not in a
// header.
TEVRIN_TEST_MAIN(MembersTabTest)
#include "test_members_tab.moc"

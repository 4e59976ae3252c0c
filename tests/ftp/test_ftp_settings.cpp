/*
 * Checks that the fields of the settings tab, the settings file with the credential store, and the
 * settings used by the exchange agree when they should. Starting the program fills the fields and
 * the exchange from the file and the store; clicking Button57 carries the fields the other way. A
 * file that cannot be written leaves the exchange as it was, while an unavailable store costs just
 * the remembered password. The server set-up tests press Button58 against a loopback server
 * instead, and compare the folders and commands it recorded.
 */
#include "support/TestMain.h"

#include "FtpTesting.h"

#include "ftp/ServerSetup.h"
#include "support/PyFtpServer.h"
#include "ui/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>

namespace {
const QString SettingsFile = QStringLiteral("\\FTP.txt");
}

// The FTP settings on the settings tab and in "\FTP.txt", and the server set-up.
class FtpSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void loadAtStart_data();
    void loadAtStart();
    void saveMovesPasswordToStore_data();
    void saveMovesPasswordToStore();
    void connectionsLine_data();
    void connectionsLine();
    void encryptionLine_data();
    void encryptionLine();
    void typedSettingsWaitForSave();
    void saveFailureKeepsClientSettings();
    void saveWithStoreUnavailable();
    void serverSetUp_data();
    void serverSetUp();
    void serverSetUpStopsAtRefusal();

private:
    // The key depends on the program's folder, so a test has to ask for it with the same
    // FtpProgram whose store it fills or reads.
    QString passwordKey(const FtpProgram& program) const
    {
        return credentialKey(program.folder.path(), QStringLiteral("ftp-password"));
    }
    QLineEdit* edit(const FtpProgram& program, const char* name) const
    {
        return program.find<QLineEdit>(QString::fromLatin1(name));
    }
};

void FtpSettingsTest::loadAtStart_data()
{
    // The optionals tell a missing file from an empty one, and a store without an entry from one
    // with a password; loadAtStart writes nothing for an empty optional.
    QTest::addColumn<std::optional<QByteArray>>("file");
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QStringList>("expected"); // host, login, password

    // Without a settings file the stored password is not shown either, although the store has one.
    QTest::newRow("no file") << std::optional<QByteArray>() << std::optional<QString>("kept away")
                             << QStringList{"", "", ""};
    QTest::newRow("three lines, password in the store")
        << std::optional<QByteArray>("ftp.klan.example\r\nklan\r\n\r\n") << std::optional<QString>("s3cret")
        << QStringList{"ftp.klan.example", "klan", "s3cret"};
    // A password still standing in the file beats the store, and a fourth line that is no known
    // setting is passed over.
    QTest::newRow("an older file's password on line 3 wins")
        << std::optional<QByteArray>("host\r\nuser\r\nold pass\r\nignored\r\n") << std::optional<QString>("newer")
        << QStringList{"host", "user", "old pass"};
    // Missing lines read as empty. The file exists, so the password does come from the store,
    // unlike in the first row.
    QTest::newRow("one line") << std::optional<QByteArray>("host") << std::optional<QString>("p")
                              << QStringList{"host", "", "p"};
    QTest::newRow("empty file, empty store")
        << std::optional<QByteArray>("") << std::optional<QString>() << QStringList{"", "", ""};
    // The bytes are the Russian words in code page 1251, one byte a letter, and the lines end in a
    // bare line feed, which must be accepted as well as CR LF.
    QTest::newRow("code page 1251") << std::optional<QByteArray>("\xF1\xE5\xF0\xE2\xE5\xF0\n\xEB\xEE\xE3\xE8\xED\n")
                                    << std::optional<QString>() << QStringList{"сервер", "логин", ""};
}

void FtpSettingsTest::loadAtStart()
{
    QFETCH(std::optional<QByteArray>, file);
    QFETCH(std::optional<QString>, stored);
    QFETCH(QStringList, expected);
    FtpProgram program;
    program.makeFolders();
    if (file)
        program.writeFile(SettingsFile, *file);
    // File and store must both be filled before start(), which is when they are read.
    if (stored)
        program.credentials.secrets.insert(passwordKey(program), *stored);
    program.start();

    QCOMPARE(
        (QStringList{edit(program, "Edit31")->text(), edit(program, "Edit32")->text(), edit(program, "Edit33")->text()}),
        expected);
    // The fields and the exchange are compared with the same list, so a value that is shown but
    // not used, or used but not shown, fails.
    const FtpSettings& client = program.exchange()->settings();
    QCOMPARE((QStringList{client.host, client.login, client.password}), expected);
    QCOMPARE(edit(program, "Edit33")->echoMode(), QLineEdit::Password);
    // A missing or short file is an ordinary start and is not reported to the user.
    QVERIFY(program.dialogs.boxes.isEmpty());
}

void FtpSettingsTest::saveMovesPasswordToStore_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("passive");
    // Expected bytes on disk, in code page 1251: the login клан becomes EA EB E0 ED. The third
    // line is blank in each row, whatever password was typed.
    QTest::addColumn<QByteArray>("file");
    // Active mode writes the three lines older copies write; passive adds a line they skip.
    QTest::newRow("all three") << QStringList{"ftp.klan.example", "клан", "pass word"} << false
                               << QByteArray("ftp.klan.example\r\n\xEA\xEB\xE0\xED\r\n\r\n");
    // Empty fields still give three line ends, so the lines keep their positions.
    QTest::newRow("all empty") << QStringList{"", "", ""} << false << QByteArray("\r\n\r\n\r\n");
    QTest::newRow("passive") << QStringList{"host", "user", "pw"} << true << QByteArray("host\r\nuser\r\n\r\npassive\r\n");
}

void FtpSettingsTest::saveMovesPasswordToStore()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, passive);
    QFETCH(QByteArray, file);
    FtpProgram program;
    program.makeFolders();
    // Starts from a file with a readable password, so the exact comparison after the save also
    // proves that the old password is gone from it.
    program.writeFile(SettingsFile, "old host\r\nold user\r\nold password in clear\r\n");
    program.start();
    edit(program, "Edit31")->setText(fields[0]);
    edit(program, "Edit32")->setText(fields[1]);
    edit(program, "Edit33")->setText(fields[2]);
    program.find<QCheckBox>(QStringLiteral("CheckBox2"))->setChecked(passive);

    program.click(QStringLiteral("Button57"));

    QCOMPARE(program.readFile(SettingsFile), file);
    // value() gives an empty string for an absent key, so the row with empty fields passes whether
    // the store keeps an empty entry or none.
    QCOMPARE(program.credentials.secrets.value(passwordKey(program)), fields[2]);
    const FtpSettings& client = program.exchange()->settings();
    QCOMPARE((QStringList{client.host, client.login, client.password}), fields);
    QCOMPARE(client.passive, passive);
    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Сохранение."));
    QCOMPARE(program.dialogs.last().text, QStringLiteral("Сохранение данных FTP произошло успешно."));
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Information);

    // And back at the next start.
    program.start();
    // The file's third line is blank by now, so a password typed before the restart can come back
    // only from the store.
    QCOMPARE(edit(program, "Edit33")->text(), fields[2]);
    QCOMPARE(program.find<QCheckBox>(QStringLiteral("CheckBox2"))->isChecked(), passive);
    QCOMPARE(program.exchange()->settings().passive, passive);
}

// The lines after the third, in either order an older copy or this one may leave them.
void FtpSettingsTest::connectionsLine_data()
{
    // Appended to three fixed lines: host, user and an empty password.
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("passive");
    QTest::addColumn<int>("connections");
    QTest::newRow("three lines") << QByteArray() << false << 4;
    QTest::newRow("passive, then connections") << QByteArray("passive\r\nconnections 2\r\n") << true << 2;
    QTest::newRow("connections alone") << QByteArray("connections 1\r\n") << false << 1;
    // A number out of range gives 4, the same as no line, and is not an error.
    QTest::newRow("out of range") << QByteArray("connections 9\r\n") << false << 4;
    // A value that cannot be read spoils its own line only; the passive line after it still
    // counts.
    QTest::newRow("not a number") << QByteArray("connections x\r\npassive\r\n") << true << 4;
}

void FtpSettingsTest::connectionsLine()
{
    QFETCH(QByteArray, tail);
    QFETCH(bool, passive);
    QFETCH(int, connections);
    FtpProgram program;
    program.makeFolders();
    program.writeFile(SettingsFile, "host\r\nuser\r\n\r\n" + tail);
    program.start();
    // The spin box and the exchange must agree after the load, before anything is saved.
    auto* spin = program.find<QSpinBox>(QStringLiteral("SpinEdit1"));
    QCOMPARE(spin->value(), connections);
    QCOMPARE(program.exchange()->settings().connections, connections);
    QCOMPARE(program.exchange()->settings().passive, passive);

    // Saved back: the default leaves the line out, passive stays first.
    program.click(QStringLiteral("Button57"));
    // The file is rebuilt from the settings, not patched. For the tail "connections 9" the value
    // is 4, so the line disappears; "connections x" followed by "passive" is saved as "passive"
    // alone.
    QByteArray expected = "host\r\nuser\r\n\r\n";
    if (passive)
        expected += "passive\r\n";
    if (connections != 4)
        expected += "connections " + QByteArray::number(connections) + "\r\n";
    QCOMPARE(program.readFile(SettingsFile), expected);
    // Three is neither the default nor the value of a row, so the line has to be written even
    // where the file had none, and has to replace an old one where it had.
    spin->setValue(3);
    program.click(QStringLiteral("Button57"));
    QVERIFY(program.readFile(SettingsFile).endsWith("connections 3\r\n"));
    QCOMPARE(program.exchange()->settings().connections, 3);
}

// The default is what a file without the line means, older copies' files included, and it
// writes no line; the line follows the others, where older copies skip it.
void FtpSettingsTest::encryptionLine_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("shown"); // the item of ComboBoxEncryption
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QByteArray>("saved");
    // The enumerators double as item indexes of the combo box, so the order of its items and the
    // values of FtpEncryption must change together.
    const int required = int(FtpEncryption::Required);
    const int ifOffered = int(FtpEncryption::IfOffered);
    const int off = int(FtpEncryption::Off);
    QTest::newRow("an older file, saved as it was") << QByteArray() << ifOffered << ifOffered << QByteArray();
    QTest::newRow("required, read back") << QByteArray("passive\r\nencryption required\r\n") << required << required
                                         << QByteArray("passive\r\nencryption required\r\n");
    // The lines are read in either order but saved in a fixed one, with connections ahead of
    // encryption.
    QTest::newRow("off, read back") << QByteArray("encryption off\r\nconnections 2\r\n") << off << off
                                    << QByteArray("connections 2\r\nencryption off\r\n");
    // Choosing the default takes the existing line out of the file; it is not written as a word of
    // its own.
    QTest::newRow("back to the default") << QByteArray("encryption off\r\n") << off << ifOffered << QByteArray();
    // Shows the full order of the optional lines: passive, connections, encryption.
    QTest::newRow("chosen after the others") << QByteArray("passive\r\nconnections 1\r\n") << ifOffered << required
                                             << QByteArray("passive\r\nconnections 1\r\nencryption required\r\n");
    // An unknown word reads as the default, so the next save drops the line.
    QTest::newRow("unknown word") << QByteArray("encryption maybe\r\n") << ifOffered << ifOffered << QByteArray();
}

void FtpSettingsTest::encryptionLine()
{
    QFETCH(QByteArray, tail);
    QFETCH(int, shown);
    QFETCH(int, chosen);
    QFETCH(QByteArray, saved);
    FtpProgram program;
    program.makeFolders();
    program.writeFile(SettingsFile, "host\r\nuser\r\n\r\n" + tail);
    program.start();
    auto* box = program.find<QComboBox>(QStringLiteral("ComboBoxEncryption"));
    QCOMPARE(box->currentIndex(), shown);
    QCOMPARE(box->count(), 3);
    // Ties one index to its visible text; comparing indexes alone would not notice items listed in
    // another order than the enumerators.
    QCOMPARE(box->itemText(int(FtpEncryption::IfOffered)), QStringLiteral("Если сервер умеет"));
    // The box must be reachable with the Tab key.
    QVERIFY(box->focusPolicy() & Qt::TabFocus);
    QCOMPARE(int(program.exchange()->settings().encryption), shown);

    // Changes the widget alone; the file and the exchange follow at the click on Button57.
    box->setCurrentIndex(chosen);
    program.click(QStringLiteral("Button57"));

    // An exact comparison, so a leftover line from the old tail or a second encryption line would
    // fail.
    QCOMPARE(program.readFile(SettingsFile), "host\r\nuser\r\n\r\n" + saved);
    QCOMPARE(int(program.exchange()->settings().encryption), chosen);
    program.start();
    QCOMPARE(program.find<QComboBox>(QStringLiteral("ComboBoxEncryption"))->currentIndex(), chosen);
}

// The exchange works on the settings last loaded or saved. Without a click on Button57 a
// half-typed host or password must not reach it, so the typed values stay in the fields.
void FtpSettingsTest::typedSettingsWaitForSave()
{
    FtpProgram program;
    program.makeFolders();
    program.writeFile(SettingsFile, "saved host\r\nsaved user\r\n\r\n");
    program.start();
    edit(program, "Edit31")->setText(QStringLiteral("typed host"));
    edit(program, "Edit33")->setText(QStringLiteral("typed"));
    QCOMPARE(program.exchange()->settings().host, QStringLiteral("saved host"));
    QCOMPARE(program.exchange()->settings().password, QString());
}

void FtpSettingsTest::saveFailureKeepsClientSettings()
{
    FtpProgram program;
    program.makeFolders();
    program.writeFile(SettingsFile, "saved host\r\nsaved user\r\n\r\n");
    program.start();
    // A folder where the file should be cannot be replaced.
    QFile::remove(program.path(SettingsFile));
    // The file has to be removed first, since mkdir fails while the name is taken. The program has
    // already started, so its load was normal and only the save meets the folder.
    QDir().mkdir(program.path(SettingsFile));
    edit(program, "Edit31")->setText(QStringLiteral("typed host"));

    program.click(QStringLiteral("Button57"));

    QCOMPARE(program.errorTexts(), QStringList{QStringLiteral("File access denied.")});
    // Just the error: the message about a successful save must not follow it.
    QCOMPARE(program.dialogs.boxes.size(), 1);
    // A host that could not be saved is not used either, so the exchange and the last good load
    // stay in step.
    QCOMPARE(program.exchange()->settings().host, QStringLiteral("saved host"));
    QVERIFY(QFileInfo(program.path(SettingsFile)).isDir());
    // The failed save leaves no entry in the store, so no password is remembered for settings that
    // never reached the disk.
    QVERIFY(!program.credentials.secrets.contains(passwordKey(program)));
}

void FtpSettingsTest::saveWithStoreUnavailable()
{
    FtpProgram program;
    program.makeFolders();
    program.start();
    // Switched off after the start, so the load is undisturbed and the failure belongs to the
    // save.
    program.credentials.available = false;
    edit(program, "Edit31")->setText(QStringLiteral("host"));
    edit(program, "Edit33")->setText(QStringLiteral("never in the file"));

    program.click(QStringLiteral("Button57"));

    // The password never lands in the file; the user learns it was not remembered.
    QCOMPARE(program.readFile(SettingsFile), QByteArray("host\r\n\r\n\r\n"));
    // The error takes the place of the success message; the user does not get both.
    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Error);
    QVERIFY(program.dialogs.last().text.contains(QStringLiteral("пароль сохранить не удалось")));
    // The password still works for this run; it is only the next start that will not know it.
    QCOMPARE(program.exchange()->settings().password, QStringLiteral("never in the file"));
}

void FtpSettingsTest::serverSetUp_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("made");
    // Each account state is tried with and without TLS, and the mode goes into the row name to
    // keep the names distinct.
    for (const bool tls : {false, true}) {
        const char* mode = tls ? "tls" : "plain";
        // The order matters, because the MKD commands are compared as a list: the parent folder
        // first, then the four inside it.
        QTest::addRow("empty account, %s", mode)
            << tls << QStringList{} << QStringList{"tevrin", "database", "nalogi", "soklan", "zakazi"};
        // The parent exists through its subfolders, so it is missing from the expected list along
        // with the two present ones.
        QTest::addRow("some folders, %s", mode)
            << tls << QStringList{"/tevrin/nalogi", "/tevrin/zakazi"} << QStringList{"database", "soklan"};
        // A second set-up makes nothing and still has to succeed.
        QTest::addRow("set up before, %s", mode)
            << tls << QStringList{"/tevrin/database", "/tevrin/nalogi", "/tevrin/soklan", "/tevrin/zakazi"}
            << QStringList{};
    }
}

void FtpSettingsTest::serverSetUp()
{
    QFETCH(bool, tls);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, made);
    PyFtpServer::Options options;
    options.tls = tls;
    PyFtpServer server(options);
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    for (const QString& folder : existing)
        server.makeFolder(folder);
    // Keeps the root listing from being empty, so the absence of the folder must be found by its
    // name.
    server.writeFile(QStringLiteral("/elsewhere.txt"), "other");
    // A file in a folder that already exists, to show that the set-up leaves its contents alone.
    if (existing.contains(QStringLiteral("/tevrin/nalogi")))
        server.writeFile(QStringLiteral("/tevrin/nalogi/kept.txt"), "kept");
    FtpProgram program;
    // Must match the server's mode and be set before startFor.
    program.tls = tls;
    program.startFor(server.port(), PyFtpServer::User, PyFtpServer::Password);
    server.clearCommands();

    QCOMPARE(program.press(QStringLiteral("Button58")), std::optional<bool>(true));

    // Compares the exact contents, so a missing folder or a probe file left behind both fail.
    QCOMPARE(server.entries(QStringLiteral("/tevrin")), ServerSetup::FolderNames);
    if (existing.contains(QStringLiteral("/tevrin/nalogi")))
        QCOMPARE(server.readFile(QStringLiteral("/tevrin/nalogi/kept.txt")), QByteArray("kept"));
    QStringList madeCommands;
    QStringList commands = server.commands();
    for (const QString& line : commands) {
        // Keeps the argument after the four characters of "MKD ", so "MKD soklan" gives "soklan".
        if (line.startsWith(QStringLiteral("MKD ")))
            madeCommands.append(line.mid(4));
    }
    QCOMPARE(madeCommands, made);
    // These commands vary with the data connections and with TLS; without them the positions used
    // below are the same for both modes.
    commands.removeIf(
        [](const QString& line) { return line.startsWith(QStringLiteral("PORT ")) || isProtectionCommand(line); });
    // Indexes 0 to 3 are the login. Then comes the root listing, and what it shows decides the
    // next command: make the folder if it is absent, otherwise change into it.
    QCOMPARE(commands.mid(4, 2), (QStringList{"NLST", made.contains("tevrin") ? "MKD tevrin" : "CWD /tevrin"}));
    QVERIFY(commands.contains(QStringLiteral("CWD /tevrin")));
    // The root's listing, the folder's, and the one that shows the probe file kept its name.
    QCOMPARE(commands.count(QStringLiteral("NLST")), 3);
    // The probe comes last, once the folders are there, and ends with its own deletion: store the
    // file, list to see its name, delete it.
    QCOMPARE(commands.mid(commands.size() - 3),
        (QStringList{"STOR " + ServerNameProbe::FileName, "NLST", "DELE " + ServerNameProbe::FileName}));
    QCOMPARE(server.entries(QStringLiteral("/tevrin")).size(), 4);

    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Настройка FTP"));
    QCOMPARE(program.dialogs.last().text, QStringLiteral("Настройка FTP произошла успешно."));
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Information);
    QVERIFY(program.statuses.isEmpty());
}

void FtpSettingsTest::serverSetUpStopsAtRefusal()
{
    // A file named "tevrin" counts as present; changing into it is refused.
    PyFtpServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.writeFile(QStringLiteral("/tevrin"), "not a folder");
    FtpProgram program;
    program.startFor(server.port(), PyFtpServer::User, PyFtpServer::Password);

    // The root listing shows the name, so no folder is made and the set-up goes straight to CWD,
    // which the server refuses for a file.
    QCOMPARE(program.press(QStringLiteral("Button58")), std::optional<bool>(false));

    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Error);
    QCOMPARE(program.dialogs.last().caption, applicationTitle());
    // The box has to pass on the reason for the refusal, and the whole text is printed if the word
    // is missing.
    QVERIFY2(program.dialogs.last().text.contains(QStringLiteral("directory")), qPrintable(program.dialogs.last().text));
    // Stopping matters: after a refused CWD the session is still in the root, and further MKD
    // commands would put the four folders there.
    QVERIFY(!server.commands().join(u'|').contains(QStringLiteral("MKD")));
}

TEVRIN_TEST_MAIN(FtpSettingsTest)
#include "test_ftp_settings.moc"

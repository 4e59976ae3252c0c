/*
 * Presses the program's transfer buttons against a real FTP server and compares both sides byte
 * for byte, along with status texts, dialogs and the commands the server recorded. Each test runs
 * once for every protection row, with a new server and a new program that init() prepares but does
 * not start. A test therefore places its files, starts the program, makes its choice in the
 * window, presses, and compares. Files that start-up reads are an exception and are written after
 * the start. Failures are tested as closely as successes: what must stay on disk, in the lists and
 * on the label.
 */
#include "support/TestMain.h"
#include "ui/ListItems.h"

#include "FtpTesting.h"

#include "core/Cp1251.h"
#include "ftp/TransferTable.h"
#include "support/PyFtpServer.h"
#include "ui/StatusLabel.h"
#include "ui/ModelListBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTcpServer>

namespace {

// Bytes that a text conversion would spoil: NUL, lone CR and LF, byte 26, code page 1251.
QByteArray awkwardBytes(const QByteArray& tag)
{
    // The length 6 is given because the array starts with NUL, at which a plain literal would end.
    // The tag at both ends ties the bytes to one file, so swapped files are noticed. With the tag
    // "one" the result is 3 + 6 + 12 + 3 + 300 = 324 bytes.
    QByteArray bytes = tag + QByteArray("\0\r\n\r\x1a\n", 6) + toCp1251(u"Привет, клан") + tag;
    // Counts down from 255 to 0 for i = 0 to 255, then from 255 to 212 for i = 256 to 299, so each
    // byte value occurs at least once.
    for (int i = 0; i < 300; ++i)
        bytes += char(255 - i % 256);
    return bytes;
}

} // namespace

// Every transfer button against a real FTP server on loopback.
class FtpTransfersTest : public QObject {
    Q_OBJECT
private slots:
    // Rows added here are global: Qt Test repeats every test function for each of them, on top of
    // the function's own rows.
    void initTestCase_data() { addProtectionRows(); }
    // Run around each row of each test, so files, settings and recorded statuses do not carry
    // over.
    void init();
    void cleanup();

    void singleFileTransfers_data();
    void singleFileTransfers();
    void folderDownloads_data();
    void folderDownloads();
    void folderUploads_data();
    void folderUploads();
    void emptyFolderOperations_data();
    void emptyFolderOperations();
    void folderDownloadStopsAtSubfolder();
    void orderDelete();
    void orderDeleteOfOrderTheServerLacks();
    void profileUploadNeedsSignIn();
    void missingServerFileKeepsLocalCopy();
    void catalogueDownloadReplacesThePairOrNeither();
    void selectedCollectionUploadFindsTheNamedFile_data();
    void selectedCollectionUploadFindsTheNamedFile();
    void failedCollectionUploadLeavesTheStatusFree();

private:
    void startProgram();
    QStringList commandsWithoutPort();

    std::unique_ptr<PyFtpServer> server;
    std::unique_ptr<FtpProgram> program;
};

// Server and program both take their settings from the current protection row, so they agree on
// encryption. The folders are made here, so that a test can put local files in place before the
// start.
void FtpTransfersTest::init()
{
    server = std::make_unique<PyFtpServer>(inProtectionRow());
    QVERIFY2(server->isRunning(), qPrintable(server->startError()));
    server->makeLayout();
    program = std::make_unique<FtpProgram>();
    program->followProtectionRow();
    program->makeFolders();
}

void FtpTransfersTest::cleanup()
{
    // The program goes first, while the server it may still be connected to is alive.
    program.reset();
    server.reset();
}

// Kept out of init(), because lists are filled at the start from files already on disk, and some
// tests also set settingsLines before it.
void FtpTransfersTest::startProgram()
{
    program->startFor(server->port(), PyFtpServer::User, PyFtpServer::Password);
}

// Leaves out what differs between runs or rows: PORT carries a changing port number, and file
// state queries and protection commands depend on the setup. What remains begins with USER, PASS,
// TYPE I, SYST and CWD, so CWD stands at index 4. The filter works on a copy; the server's own
// record is untouched.
QStringList FtpTransfersTest::commandsWithoutPort()
{
    QStringList commands = server->commands();
    commands.removeIf([](const QString& line) {
        return line.startsWith(QStringLiteral("PORT ")) || isFileStateQuery(line) || isProtectionCommand(line);
    });
    return commands;
}

// Values must be streamed in the order the columns are added. A row names the button, the label
// that reports on it, the direction, the folder on each side, the files and the texts the label
// shows in turn.
void FtpTransfersTest::singleFileTransfers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("serverFolder");
    QTest::addColumn<QString>("localFolder");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("statuses");

    const QString db = QStringLiteral("/tevrin/database");
    const QString ldb = QStringLiteral("\\database");
    const QString connecting = FtpStatus::Connecting;
    const QString free = StatusTexts::Free;
    const QStringList down{connecting, FtpStatus::Downloading, free};
    const QStringList up{connecting, FtpStatus::Uploading, free};
    // For the buttons that move one fixed file of the database folder. Button7 with "tableKP.txt"
    // becomes a download from /tevrin/database/tableKP.txt to \database\tableKP.txt, showing
    // connecting, downloading, free.
    const auto row = [&](const char* button, const char* label, bool download, const char* name) {
        QTest::newRow(button) << QString::fromLatin1(button) << false << QString::fromLatin1(label) << download << db
                              << ldb << QStringList{QString::fromLatin1(name)} << (download ? down : up);
    };
    row("Button7", "Label36", true, "tableKP.txt");
    row("Button14", "Label36", false, "tableKP.txt");
    row("Button31", "Label38", true, "zakaz.txt");
    row("Button32", "Label38", false, "zakaz.txt");
    row("Button37", "Label39", true, "zaym.txt");
    row("Button38", "Label39", false, "zaym.txt");
    row("Button45", "Label49", true, "news.txt");
    row("Button46", "Label49", false, "news.txt");
    // The catalogue editor moves two files with one press: one login and one CWD, then a command
    // and a status text for each file.
    QTest::newRow("TForm4 Button3") << "Button3" << true << "Label3" << true << db << ldb
                                    << QStringList{"resi.txt", "kp.txt"}
                                    << QStringList{connecting, "Статус: загружаю resi.txt...",
                                           "Статус: загружаю kp.txt...", free};
    QTest::newRow("TForm4 Button4") << "Button4" << true << "Label3" << false << db << ldb
                                    << QStringList{"resi.txt", "kp.txt"}
                                    << QStringList{connecting, "Статус: выгружаю resi.txt...",
                                           "Статус: выгружаю kp.txt...", free};
    // The own profile, under a nick in code page 1251; the label keeps "connecting" until the end.
    QTest::newRow("Button13") << "Button13" << false << "Label40" << false << "/tevrin/soklan"
                              << "\\soklan" << QStringList{"Воин Света.txt"} << QStringList{connecting, free};
    // From here on the button has no fixed file: the test must first name the collection in
    // ComboBox1 or select the order in ListBox3.
    QTest::newRow("Button49") << "Button49" << false << "Label37" << false << "/tevrin/nalogi"
                              << "\\nalogi" << QStringList{"сбор 01.txt"} << up;
    QTest::newRow("Button51") << "Button51" << false << "Label55" << false << "/tevrin/zakazi"
                              << "\\zakazi" << QStringList{"22.12.2026Воин.txt"} << up;
}

// Puts the awkward bytes on the sending side and a stale text on the receiving side, so a transfer
// that did nothing cannot pass. Afterwards both sides must hold the awkward bytes.
void FtpTransfersTest::singleFileTransfers()
{
    QFETCH(QString, button);
    QFETCH(bool, inEditor);
    QFETCH(QString, label);
    QFETCH(bool, download);
    QFETCH(QString, serverFolder);
    QFETCH(QString, localFolder);
    QFETCH(QStringList, names);
    QFETCH(QStringList, statuses);

    // Files that start-up reads are written after it.
    const bool readAtStart = localFolder == u"\\database";
    const auto localOf = [&](const QString& name) { return localFolder + u'\\' + name; };
    const auto remoteOf = [&](const QString& name) { return serverFolder + u'/' + name; };
    // The contents are made from the file's own name, so in the rows with two files a mix-up
    // shows.
    const auto writeSides = [&] {
        for (const QString& name : names) {
            program->writeFile(localOf(name), download ? "stale local copy" : awkwardBytes(name.toUtf8()));
            server->writeFile(remoteOf(name), download ? awkwardBytes(name.toUtf8()) : "stale server copy");
        }
    };
    // Orders must be on disk before the start, or ListBox3 would have no row to select below.
    // Database files come after it, so that start-up does not read the awkward bytes as data.
    if (!readAtStart)
        writeSides();
    startProgram();
    if (readAtStart)
        writeSides();
    // Drops whatever the start sent, leaving the record to this one press.
    server->clearCommands();

    // The profile to upload is that of the signed-in nick, so the nick has to match the file name
    // in the row.
    if (button == u"Button13")
        program->form1()->context().state.signIn(QStringLiteral("Воин Света"));
    if (button == u"Button49")
        program->find<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(names.first());
    if (button == u"Button51")
        program->find<QListWidget>(QStringLiteral("ListBox3"))->setCurrentRow(0);

    QWidget* window = inEditor ? program->catalogueEditor() : nullptr;
    QCOMPARE(program->press(button, window), std::optional<bool>(true));

    for (const QString& name : names) {
        const QByteArray expected = awkwardBytes(name.toUtf8());
        QCOMPARE(download ? program->readFile(localOf(name)) : server->readFile(remoteOf(name)), expected);
        // The sending side is compared as well: a transfer must not change its source.
        QCOMPARE(download ? server->readFile(remoteOf(name)) : program->readFile(localOf(name)), expected);
    }
    // statusesOf() gives the texts in the order they were shown, labelText() what stands there
    // now. Under TLS the sequence can hold a further text, so the expected list goes through
    // asShownInRow().
    QCOMPARE(program->statusesOf(label), asShownInRow(statuses));
    QCOMPARE(program->labelText(label, window), StatusTexts::Free);
    QVERIFY2(program->dialogs.boxes.isEmpty(), qPrintable(program->dialogs.messageTexts().join(u'|')));

    // Binary type is set before any transfer, otherwise the server could convert line ends. There
    // is one CWD, and the files follow by bare name: for Button3 of the editor, RETR resi.txt and
    // then RETR kp.txt.
    QStringList expectedCommands{QStringLiteral("USER ") + PyFtpServer::User,
        QStringLiteral("PASS ") + PyFtpServer::Password, QStringLiteral("TYPE I"), QStringLiteral("SYST"),
        QStringLiteral("CWD ") + serverFolder};
    for (const QString& name : names)
        expectedCommands.append((download ? QStringLiteral("RETR ") : QStringLiteral("STOR ")) + name);
    QCOMPARE(commandsWithoutPort(), expectedCommands);
}

void FtpTransfersTest::folderDownloads_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("folder");
    // Whether the list in the window shows the new files as soon as the download ends.
    QTest::addColumn<bool>("refreshes");
    QTest::newRow("Button8 profiles") << "Button8"
                                      << "Label40"
                                      << "soklan" << true;
    QTest::newRow("Button40 collections") << "Button40"
                                          << "Label37"
                                          << "nalogi" << false;
    QTest::newRow("Button50 orders") << "Button50"
                                     << "Label55"
                                     << "zakazi" << true;
}

// A folder download merges: files on the server are added or replaced locally, and a local file
// the server lacks stays.
void FtpTransfersTest::folderDownloads()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(QString, folder);
    QFETCH(bool, refreshes);
    const QString remote = QStringLiteral("/tevrin/") + folder + u'/';
    const QString local = u'\\' + folder + u'\\';
    const QStringList names{"Алый.txt", "b.txt", "c d.txt"};
    for (const QString& name : names)
        server->writeFile(remote + name, awkwardBytes(name.toUtf8()));
    // Exists on both sides with different contents, so the download has to replace it.
    program->writeFile(local + "b.txt", "older copy");
    program->writeFile(local + "only here.txt", "kept");
    startProgram();

    QCOMPARE(program->press(button), std::optional<bool>(true));

    for (const QString& name : names)
        QCOMPARE(program->readFile(local + name), awkwardBytes(name.toUtf8()));
    QCOMPARE(program->readFile(local + "only here.txt"), QByteArray("kept"));
    // The count comes from the server's listing: the file found only locally is not part of the 3.
    QCOMPARE(program->statusesOf(label), asShownInRow((QStringList{FtpStatus::Connecting, "Статус: загружаю 1 из 3",
                                             "Статус: загружаю 2 из 3", "Статус: загружаю 3 из 3", StatusTexts::Free})));
    QVERIFY(program->dialogs.boxes.isEmpty());

    // The lists: members without ".txt", orders whole; the collection list waits for "Обновить".
    QStringList listed;
    if (folder == u"soklan")
        listed = itemsOf(program->find<ModelListBox>(QStringLiteral("ListBox1")));
    else if (folder == u"zakazi")
        listed = itemsOf(program->find<QListWidget>(QStringLiteral("ListBox3")));
    else
        listed = itemsOf(program->find<QComboBox>(QStringLiteral("ComboBox1")));
    // This file was on the server alone when the program started, so its presence in the list can
    // come from a refresh after the download. "b.txt" would prove nothing, as it was there from
    // the start.
    const QString probe = folder == u"soklan" ? QStringLiteral("Алый") : QStringLiteral("Алый.txt");
    QCOMPARE(listed.contains(probe), refreshes);
}

void FtpTransfersTest::folderUploads_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("folder");
    QTest::newRow("Button26 collections") << "Button26"
                                          << "Label37"
                                          << "nalogi";
    QTest::newRow("Button54 orders") << "Button54"
                                     << "Label55"
                                     << "zakazi";
}

// What goes up is what the list in the window holds, not what the folder holds at the moment of
// the press. On the server, files of the same name are replaced and others are left alone.
void FtpTransfersTest::folderUploads()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(QString, folder);
    const QString remote = QStringLiteral("/tevrin/") + folder + u'/';
    const QString local = u'\\' + folder + u'\\';
    program->writeFile(local + "сбор.txt", awkwardBytes("one"));
    program->writeFile(local + "two.txt", awkwardBytes("two"));
    server->writeFile(remote + "two.txt", "server's older copy");
    server->writeFile(remote + "server only.txt", "untouched");
    startProgram();
    // The list as the last refresh left it: a file added since is not sent.
    program->writeFile(local + "added later.txt", "not in the list");

    QCOMPARE(program->press(button), std::optional<bool>(true));

    // A Cyrillic name has to survive both as text in the list and as a name on the server.
    QCOMPARE(server->readFile(remote + "сбор.txt"), awkwardBytes("one"));
    QCOMPARE(server->readFile(remote + "two.txt"), awkwardBytes("two"));
    QCOMPARE(server->readFile(remote + "server only.txt"), QByteArray("untouched"));
    QVERIFY(!server->exists(remote + "added later.txt"));
    // The total of 2 confirms that the file added after the start was not counted either.
    QCOMPARE(program->statusesOf(label), asShownInRow((QStringList{FtpStatus::Connecting, "Статус: выгружаю 1 из 2",
                                             "Статус: выгружаю 2 из 2", StatusTexts::Free})));
    QVERIFY(program->dialogs.boxes.isEmpty());
}

void FtpTransfersTest::emptyFolderOperations_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::newRow("download of an empty folder") << "Button50"
                                                 << "Label55";
    QTest::newRow("upload of an empty list") << "Button54"
                                             << "Label55";
}

// Nothing to transfer is a success, not an error: the press gives true, no box appears, and the
// label goes from connecting straight back to free.
void FtpTransfersTest::emptyFolderOperations()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    startProgram();
    server->clearCommands();

    QCOMPARE(program->press(button), std::optional<bool>(true));

    QCOMPARE(program->statusesOf(label), asShownInRow((QStringList{FtpStatus::Connecting, StatusTexts::Free})));
    QCOMPARE(program->labelText(label), StatusTexts::Free);
    const QStringList commands = commandsWithoutPort();
    QCOMPARE(commands.mid(4, 1), QStringList{QStringLiteral("CWD /tevrin/zakazi")});
    // The download has to ask for the listing to learn that the folder is empty. The upload knows
    // it from its own list and sends nothing further; mid() past the end then gives an empty list.
    QCOMPARE(commands.mid(5), button == u"Button50" ? QStringList{QStringLiteral("NLST")} : QStringList());
    QVERIFY(program->dialogs.boxes.isEmpty());
}

// On one connection the files go in the list's order, so the one after the failure is never fetched.
void FtpTransfersTest::folderDownloadStopsAtSubfolder()
{
    // Must be set before the start. With more connections the third file might be under way before
    // the second one fails.
    program->settingsLines = "connections 1\r\n";
    server->writeFile("/tevrin/zakazi/a.txt", "first");
    // The listing gives the subfolder's name like that of a file, and the attempt to fetch it is
    // refused by the server.
    server->makeFolder("/tevrin/zakazi/b folder");
    server->writeFile("/tevrin/zakazi/c.txt", "never fetched");
    startProgram();

    QCOMPARE(program->press(QStringLiteral("Button50")), std::optional<bool>(false));

    // What arrived before the failure is kept; a folder download is not undone as a whole.
    QCOMPARE(program->readFile("\\zakazi\\a.txt"), QByteArray("first"));
    QVERIFY(!program->exists("\\zakazi\\b folder"));
    QVERIFY(!program->exists("\\zakazi\\c.txt"));
    // The label stays at the text of the step that failed and does not return to free.
    QCOMPARE(program->labelText(QStringLiteral("Label55")), QStringLiteral("Статус: загружаю 2 из 3"));
    QCOMPARE(program->errorTexts().size(), 1);
    QVERIFY2(program->errorTexts().first().contains(QStringLiteral("directory")),
        qPrintable(program->errorTexts().first()));
    // The follow-up is skipped with the rest.
    QVERIFY(itemsOf(program->find<QListWidget>(QStringLiteral("ListBox3"))).isEmpty());
}

// Deletes the selected order on both sides and takes it out of the list, leaving its neighbour
// alone on the server and in the list.
void FtpTransfersTest::orderDelete()
{
    program->writeFile("\\zakazi\\first.txt", "one");
    program->writeFile("\\zakazi\\second.txt", "two");
    server->writeFile("/tevrin/zakazi/first.txt", "one");
    server->writeFile("/tevrin/zakazi/second.txt", "two");
    startProgram();
    auto* orders = program->find<QListWidget>(QStringLiteral("ListBox3"));
    // The row is looked up by name, so the test does not depend on how the list is sorted.
    const int row = int(itemsOf(orders).indexOf(QStringLiteral("second.txt")));
    orders->setCurrentRow(row);

    QCOMPARE(program->press(QStringLiteral("Button55")), std::optional<bool>(true));

    QVERIFY(!server->exists("/tevrin/zakazi/second.txt"));
    QVERIFY(!program->exists("\\zakazi\\second.txt"));
    QVERIFY(server->exists("/tevrin/zakazi/first.txt"));
    QCOMPARE(itemsOf(orders), QStringList{QStringLiteral("first.txt")});
    QCOMPARE(program->statusesOf(QStringLiteral("Label55")),
        asShownInRow((QStringList{FtpStatus::Connecting, FtpStatus::Deleting, StatusTexts::Free})));
    // The deletion is the last command, with the bare name, since the folder was entered before
    // it.
    QVERIFY(commandsWithoutPort().endsWith(QStringLiteral("DELE second.txt")));
}

// When the server refuses the deletion, the local file and its list entry must remain. The local
// side may therefore change only after the server has confirmed; the other order would lose the
// user's copy here.
void FtpTransfersTest::orderDeleteOfOrderTheServerLacks()
{
    program->writeFile("\\zakazi\\local only.txt", "mine");
    startProgram();
    auto* orders = program->find<QListWidget>(QStringLiteral("ListBox3"));
    orders->setCurrentRow(0);

    QCOMPARE(program->press(QStringLiteral("Button55")), std::optional<bool>(false));

    QCOMPARE(program->readFile("\\zakazi\\local only.txt"), QByteArray("mine"));
    QCOMPARE(itemsOf(orders), QStringList{QStringLiteral("local only.txt")});
    // As with other failed steps, the label keeps the text of the step that was under way.
    QCOMPARE(program->labelText(QStringLiteral("Label55")), FtpStatus::Deleting);
    QCOMPARE(program->errorTexts(), QStringList{QStringLiteral("No such file or directory.")});
}

void FtpTransfersTest::profileUploadNeedsSignIn()
{
    // The profile exists, so the missing sign-in is the one reason left for the refusal.
    program->writeFile("\\soklan\\Воин.txt", "profile");
    startProgram();
    server->clearCommands();

    // No value, as opposed to false: the operation was never started, so no status was shown and
    // no command was sent.
    QCOMPARE(program->press(QStringLiteral("Button13")), std::nullopt);

    QCOMPARE(program->dialogs.boxes.size(), 1);
    const RecordingDialogs::Box& box = program->dialogs.last();
    QCOMPARE(box.caption, QStringLiteral("Извините, но у вас нет прав выгружать инфу."));
    QCOMPARE(box.text, QStringLiteral("Попробуйте зайти в программу под своим логином"));
    QCOMPARE(box.icon, BoxIcon::Error);
    QCOMPARE(program->labelText(QStringLiteral("Label40")), StatusTexts::Free);
    QVERIFY(program->statuses.isEmpty());
    QVERIFY(server->commands().isEmpty());
}

void FtpTransfersTest::missingServerFileKeepsLocalCopy()
{
    startProgram();
    // Written after the start, like the other database files, and different from anything the
    // server has.
    program->writeFile("\\database\\news.txt", "local news");

    QCOMPARE(program->press(QStringLiteral("Button45")), std::optional<bool>(false));

    // The local file must not be opened for writing before the server has agreed to send, or the
    // refused download would leave it empty.
    QCOMPARE(program->readFile("\\database\\news.txt"), QByteArray("local news"));
    QCOMPARE(program->labelText(QStringLiteral("Label49")), FtpStatus::Downloading);
    QCOMPARE(program->errorTexts(), QStringList{QStringLiteral("No such file or directory.")});
}

// New names beside old values would price every resource wrongly.
void FtpTransfersTest::catalogueDownloadReplacesThePairOrNeither()
{
    // The server has the names but not the values, so the first file arrives and the second one
    // fails.
    server->writeFile("/tevrin/database/resi.txt", "Mithril\r\n");
    startProgram();
    program->writeFile("\\database\\resi.txt", "Adamant\r\n");
    program->writeFile("\\database\\kp.txt", "50\r\n");

    QCOMPARE(program->press(QStringLiteral("Button3"), program->catalogueEditor()), std::optional<bool>(false));
    // Although resi.txt had arrived in full, the old names stay beside the old values: received
    // files take their places once both are there.
    QCOMPARE(program->readFile("\\database\\resi.txt"), QByteArray("Adamant\r\n"));
    QCOMPARE(program->readFile("\\database\\kp.txt"), QByteArray("50\r\n"));
    // What arrived goes with the finished operation.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletions are forced above because the test does not return to an event loop
    // that would run them. The listing then has to show the pair and nothing left over from the
    // broken download; entryList() sorts by name, which fixes the expected order.
    QCOMPARE(QDir(program->path("\\database")).entryList(QDir::Files), (QStringList{"kp.txt", "resi.txt"}));

    // With the second file in place, the same button replaces both.
    server->writeFile("/tevrin/database/kp.txt", "1\r\n");
    QCOMPARE(program->press(QStringLiteral("Button3"), program->catalogueEditor()), std::optional<bool>(true));
    QCOMPARE(program->readFile("\\database\\resi.txt"), QByteArray("Mithril\r\n"));
    QCOMPARE(program->readFile("\\database\\kp.txt"), QByteArray("1\r\n"));
}

void FtpTransfersTest::selectedCollectionUploadFindsTheNamedFile_data()
{
    // What the user types into the box, and the error text expected in return.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: the collection is uploaded
    // The box may hold the name with or without ".txt"; both rows have to reach the same file.
    QTest::newRow("listed name") << QStringLiteral("сбор 01.txt") << QString();
    QTest::newRow("typed without \".txt\"") << QStringLiteral("сбор 01") << QString();
    // Nothing to upload is said before connecting, and the status never leaves "free".
    QTest::newRow("empty box") << QString()
                               << QStringLiteral("Выберите сбор в списке \"Название файла\". Ничего не выгружено.");
    // The refusal quotes the name as it was typed, without an added ".txt".
    QTest::newRow("not on this computer")
        << QStringLiteral("сбор 02")
        << QStringLiteral("Сбора «сбор 02» нет на этом компьютере: сохраните его кнопкой \"Сохранить сбор\" или "
                          "выберите сбор в списке \"Название файла\". Ничего не выгружено.");
}

// Types a name into the collection box, presses upload, and expects either the file on the server
// or a refusal before any connection.
void FtpTransfersTest::selectedCollectionUploadFindsTheNamedFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    program->writeFile("\\nalogi\\сбор 01.txt", "collection");
    startProgram();
    QComboBox* name = program->find<QComboBox>(QStringLiteral("ComboBox1"));
    // Start-up may have put a name into the box; for the row with nothing typed, this leaves it
    // empty.
    name->lineEdit()->clear();
    for (const QChar c : typed) // keyClicks takes Latin letters only
        QTest::sendKeyEvent(QTest::Click, name->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    server->clearCommands();

    const std::optional<bool> result = program->press(QStringLiteral("Button49"));

    // Holds for both outcomes: after an upload the label has returned to free, after a refusal it
    // never left it.
    QCOMPARE(program->labelText(QStringLiteral("Label37")), StatusTexts::Free);
    if (refusal.isEmpty()) {
        QCOMPARE(result, std::optional<bool>(true));
        QCOMPARE(server->readFile("/tevrin/nalogi/сбор 01.txt"), QByteArray("collection"));
        return;
    }
    // Refused without starting: one error text, no command at the server and no status change at
    // all, which the empty list of statuses shows.
    QCOMPARE(result, std::nullopt);
    QCOMPARE(program->errorTexts(), QStringList{refusal});
    QCOMPARE(server->commands(), QStringList());
    QCOMPARE(program->statusesOf(QStringLiteral("Label37")), QStringList());
}

// A failed connection for a collection ends with the label back at free, unlike the failed
// downloads above, whose label keeps the text of the broken step.
void FtpTransfersTest::failedCollectionUploadLeavesTheStatusFree()
{
    program->writeFile("\\nalogi\\сбор 01.txt", "collection");
    startProgram();
    // Nothing listens on the port of a server just closed.
    QTcpServer closed;
    // Listening briefly yields a port number the system considered unused; after close() a
    // connection to it is refused at once instead of running into a time limit.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // Replaces the port set by startProgram(). The server from init() keeps running but is not
    // contacted.
    program->exchange()->setPort(port);
    // The name matches a file on disk, so the upload passes the check for a missing collection and
    // reaches the connection.
    program->find<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("сбор 01"));

    QCOMPARE(program->press(QStringLiteral("Button49")), std::optional<bool>(false));

    QCOMPARE(program->errorTexts(), QStringList{QStringLiteral("Сервер FTP «127.0.0.1» не принимает соединения.")});
    // No asShownInRow() here: the connection fails before protection could be negotiated, so the
    // texts are the same in every row.
    QCOMPARE(program->statusesOf(QStringLiteral("Label37")), (QStringList{FtpStatus::Connecting, StatusTexts::Free}));
    QCOMPARE(program->labelText(QStringLiteral("Label37")), StatusTexts::Free);
}

// The moc output below needs the complete class, which this .cpp declares with Q_OBJECT.
TEVRIN_TEST_MAIN(FtpTransfersTest)
#include "test_ftp_transfers.moc"

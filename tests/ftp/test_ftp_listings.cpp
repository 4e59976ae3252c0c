/*
 * Presses the folder download and the FTP set-up against a scripted server whose name lists are
 * odd, refused or held up, and checks the commands it received, the statuses shown and the files
 * written. Some tests compare whole command lists, so withoutPort() first removes what varies or
 * belongs to the login. The server's record grows over all presses; a test that goes on to the
 * set-up clears it in between.
 */
#include "support/TestMain.h"
#include "ui/ListItems.h"

#include "FtpTesting.h"

#include "ftp/TransferTable.h"
#include "support/ScriptedFtpServer.h"
#include "ui/StatusLabel.h"

#include <QListWidget>
#include <QToolButton>

namespace {
const QString FolderDownload = QStringLiteral("Button50");
const QString Label = QStringLiteral("Label55");
const QString SetUp = QStringLiteral("Button58");
// MKD tevrin comes first and CWD enters it, so the four folders after it are made inside it.
const QStringList AllFolders{"MKD tevrin", "CWD /tevrin", "MKD database", "MKD nalogi", "MKD soklan", "MKD zakazi"};

QStringList withoutPort(const QStringList& commands)
{
    QStringList kept = commands;
    // The login is cut by position, so these commands have to go before mid(4): one of them among
    // the first lines would shift the count and leave a login command in the result. The list must
    // begin with a new session.
    kept.removeIf([](const QString& line) {
        return line.startsWith(QStringLiteral("PORT ")) || isFileStateQuery(line) || isNameProbeCommand(line)
               || isProtectionCommand(line);
    });
    return kept.mid(4); // after USER, PASS, TYPE, SYST
}
} // namespace

// Name lists as different real servers give them, and the progress and cancel of a folder download.
class FtpListingsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dotEntriesAreNoFiles();
    void emptyFolderRefusal_data();
    void emptyFolderRefusal();
    void otherListingRefusalStaysAnError();
    void nameWithControlCharactersIsShownVisibly();
    void cancelFolderDownload();

private:
    std::unique_ptr<ScriptedFtpServer> server;
    std::unique_ptr<FtpProgram> program;
};

void FtpListingsTest::init()
{
    server = std::make_unique<ScriptedFtpServer>();
    program = std::make_unique<FtpProgram>();
    program->startFor(server->port(), QStringLiteral("user1"), QStringLiteral("secret1"));
}

void FtpListingsTest::cleanup()
{
    program.reset();
    server.reset();
}

void FtpListingsTest::dotEntriesAreNoFiles()
{
    server->listing = ".\r\n..\r\na.txt\r\nb.txt\r\n";
    server->files.insert(QStringLiteral("a.txt"), "one");
    server->files.insert(QStringLiteral("b.txt"), "two");

    QCOMPARE(program->press(FolderDownload), std::optional<bool>(true));

    QCOMPARE(program->readFile("\\zakazi\\a.txt"), QByteArray("one"));
    QCOMPARE(program->readFile("\\zakazi\\b.txt"), QByteArray("two"));
    QCOMPARE(withoutPort(server->commands), (QStringList{"CWD /tevrin/zakazi", "NLST", "RETR a.txt", "RETR b.txt"}));
    // The total is 2 although the list has four entries: «.» and «..» are dropped before the
    // counting.
    QCOMPARE(program->statusesOf(Label),
        (QStringList{FtpStatus::Connecting, "Статус: загружаю 1 из 2", "Статус: загружаю 2 из 2", StatusTexts::Free}));
    QVERIFY(program->dialogs.boxes.isEmpty());

    // The set-up on such a server: the two entries are no folders of its own.
    server->commands.clear();
    server->listing = ".\r\n..\r\n";
    QCOMPARE(program->press(SetUp), std::optional<bool>(true));
    QStringList made = withoutPort(server->commands);
    // removeAll() returns how many it took out, so this line checks the number of listings and
    // also strips them for the next comparison.
    QCOMPARE(made.removeAll(QStringLiteral("NLST")), 3); // the last shows whether the probe kept its name
    QCOMPARE(made, AllFolders);
}

void FtpListingsTest::emptyFolderRefusal_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("550 at once") << QByteArray("550 No files found.\r\n");
    QTest::newRow("450 at once") << QByteArray("450 No files found\r\n");
    // The refusal comes as the second reply, after the server has announced the data connection,
    // so the client has to accept it at the end of a listing as well as at the start.
    QTest::newRow("550 after opening") << QByteArray("150 Here comes the list\r\n550 No files found.\r\n");
}

void FtpListingsTest::emptyFolderRefusal()
{
    QFETCH(QByteArray, reply);
    server->replies.insert(QStringLiteral("NLST"), reply);

    QCOMPARE(program->press(FolderDownload), std::optional<bool>(true));
    QCOMPARE(program->statusesOf(Label), (QStringList{FtpStatus::Connecting, StatusTexts::Free}));
    QVERIFY(program->dialogs.boxes.isEmpty());

    // Without this, withoutPort() would cut only the first press's login and the second one would
    // stay in the list.
    server->commands.clear();
    QCOMPARE(program->press(SetUp), std::optional<bool>(true));
    QStringList made = withoutPort(server->commands);
    made.removeAll(QStringLiteral("NLST"));
    QCOMPARE(made, AllFolders);
    QCOMPARE(program->dialogs.messageTexts(), QStringList{QStringLiteral("Настройка FTP произошла успешно.")});
}

void FtpListingsTest::otherListingRefusalStaysAnError()
{
    // Code 530 does not mean an empty folder: taking it for one would make the set-up send MKD on
    // a server that refused the listing.
    server->replies.insert(QStringLiteral("NLST"), "530 Not allowed to list\r\n");

    QCOMPARE(program->press(SetUp), std::optional<bool>(false));

    QCOMPARE(program->errorTexts(), QStringList{QStringLiteral("Not allowed to list.")});
    QVERIFY(!server->commands.contains(QStringLiteral("MKD tevrin")));
}

void FtpListingsTest::nameWithControlCharactersIsShownVisibly()
{
    server->listing = QByteArray("a\x07\x1b[2Jb.txt\r\n");

    // The press still succeeds; the name is reported in one box, with the bell and the escape
    // character each shown as «?».
    QCOMPARE(program->press(FolderDownload), std::optional<bool>(true));

    QCOMPARE(program->errorTexts().size(), 1);
    QVERIFY2(program->errorTexts().first().contains(QStringLiteral("«a??[2Jb.txt»")),
        qPrintable(program->errorTexts().first()));
}

void FtpListingsTest::cancelFolderDownload()
{
    server->listing = "a.txt\r\nb.txt\r\nc.txt\r\n";
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        server->files.insert(QString::fromLatin1(name), "new " + QByteArray(name));
    program->writeFile("\\zakazi\\b.txt", "old b");
    server->holdWord = QStringLiteral("RETR b.txt");
    QSignalSpy held(server.get(), &ScriptedFtpServer::held);
    QSignalSpy finished(program->exchange(), &FtpExchange::finished);
    auto* cancel = program->find<QLabel>(Label)->findChild<QToolButton*>(QStringLiteral("FtpCancelButton"));
    QVERIFY(cancel);
    QVERIFY(cancel->isHidden());

    // click() and not press(), which would wait for a result that the held server cannot give yet.
    program->click(FolderDownload);
    QVERIFY(held.wait(10000));
    QVERIFY(!cancel->isHidden());
    cancel->click();
    // The cancel may finish inside click() itself. wait() sees only signals that come after it
    // starts, so the count is looked at first.
    QVERIFY(finished.count() == 1 || finished.wait(10000));

    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(program->dialogs.boxes.isEmpty());
    QCOMPARE(program->readFile("\\zakazi\\a.txt"), QByteArray("new a.txt"));
    QCOMPARE(program->readFile("\\zakazi\\b.txt"), QByteArray("old b"));
    QVERIFY(!program->exists("\\zakazi\\c.txt"));
    QCOMPARE(program->statusesOf(Label),
        (QStringList{FtpStatus::Connecting, "Статус: загружаю 1 из 3", "Статус: загружаю 2 из 3", FtpStatus::Cancelled}));
    QStringList listed = itemsOf(program->find<QListWidget>(QStringLiteral("ListBox3")));
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    QVERIFY(cancel->isHidden());
    QTRY_COMPARE(server->closedSessions, 1);

    // Once the server is released, the same program downloads the folder again, which shows that
    // the cancel left nothing blocking: b.txt is now replaced and c.txt arrives.
    server->release();
    QCOMPARE(program->press(FolderDownload), std::optional<bool>(true));
    QCOMPARE(program->readFile("\\zakazi\\b.txt"), QByteArray("new b.txt"));
    QCOMPARE(program->readFile("\\zakazi\\c.txt"), QByteArray("new c.txt"));
}

TEVRIN_TEST_MAIN(FtpListingsTest)
#include "test_ftp_listings.moc"

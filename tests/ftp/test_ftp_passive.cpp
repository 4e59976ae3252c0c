/*
 * Presses the program's transfer buttons against FTP servers on loopback and judges the choice of
 * data connection by the commands the server recorded. Most tests put files on the server, start
 * the program with startProgram, clear the recorded commands, press a button, and then compare
 * both the transferred files and the command sequence. Clearing must come right before the press,
 * because the counts and lists are meant to cover that exchange alone. The protection rows are
 * global test data, so each test runs once per row.
 */
#include "support/TestMain.h"

#include "FtpTesting.h"

#include "support/PyFtpServer.h"
#include "support/ScriptedFtpServer.h"

#include <QCheckBox>

namespace {

const QString Download = QStringLiteral("Button7");
const QString Upload = QStringLiteral("Button14");
const QString FolderDownload = QStringLiteral("Button50");

// Commands after the login, without PORT's changing argument and the file queries.
QStringList transferCommands(const QStringList& commands)
{
    // The login is dropped by position: once the protection commands are gone it must be exactly
    // four commands, or the lists expected below shift. Hence the protection commands are removed
    // before mid(4), not after.
    QStringList kept;
    for (const QString& line : withoutProtection(commands).mid(4))
        if (!isFileStateQuery(line))
            kept.append(line.startsWith(QStringLiteral("PORT ")) ? QStringLiteral("PORT") : line);
    return kept;
}

// Short, so a client that follows a wrong address fails quickly instead of hanging the test.
FtpLimits testLimits()
{
    FtpLimits limits;
    limits.waitMs = 2000;
    return limits;
}

} // namespace

// Passive data connections against a real server on loopback: by the setting, when the server
// cannot make an active one, and with a passive reply that names another host.
class FtpPassiveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { addProtectionRows(); }
    void passiveBySetting();
    void refusedPortFallsBackAndIsRemembered();
    void passiveReplyNamingAnotherHostIsNotFollowed();
    void serverThatCannotConnectFallsBack();

private:
    // Saves the wanted mode through the settings tab as a user would, so the setting reaches both
    // the file and the exchange before a test presses anything.
    std::unique_ptr<FtpProgram> startProgram(const PyFtpServer& server, bool passive)
    {
        auto program = std::make_unique<FtpProgram>();
        program->makeFolders();
        program->followProtectionRow();
        program->startFor(server.port(), PyFtpServer::User, PyFtpServer::Password);
        program->exchange()->setLimits(testLimits());
        // Differs from the server's table, so a download that changed nothing shows up in the
        // comparison.
        program->writeFile("\\database\\tableKP.txt", "old");
        // Ticking the box changes nothing in the exchange until Button57 saves it.
        program->find<QCheckBox>(QStringLiteral("CheckBox2"))->setChecked(passive);
        program->click(QStringLiteral("Button57"));
        // The save reports its success in a box, which would spoil the later checks that no box
        // appeared.
        program->dialogs.clear();
        return program;
    }
};

void FtpPassiveTest::passiveBySetting()
{
    PyFtpServer server(inProtectionRow());
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.makeLayout();
    server.writeFile("/tevrin/database/tableKP.txt", "server table");
    server.writeFile("/tevrin/zakazi/a.txt", "order a");
    auto program = startProgram(server, true);
    server.clearCommands();

    QCOMPARE(program->press(Download), std::optional<bool>(true));
    program->writeFile("\\database\\tableKP.txt", "uploaded table");
    QCOMPARE(program->press(Upload), std::optional<bool>(true));
    QCOMPARE(program->press(FolderDownload), std::optional<bool>(true));

    QCOMPARE(server.readFile("/tevrin/database/tableKP.txt"), QByteArray("uploaded table"));
    QCOMPARE(program->readFile("\\zakazi\\a.txt"), QByteArray("order a"));
    const QString all = server.commands().join(u'|');
    // The commands are joined so that one search covers them and a failure prints the whole
    // exchange.
    QVERIFY2(!all.contains(QStringLiteral("PORT")), qPrintable(all));
    // One for the download, one for the upload, and three for the folder: its NLST, its MLSD and
    // the one file, 1 + 1 + 3 = 5.
    QCOMPARE(all.count(QStringLiteral("EPSV")), 5); // the folder download's MLSD has a data connection too
    QVERIFY(program->dialogs.boxes.isEmpty());
}

void FtpPassiveTest::refusedPortFallsBackAndIsRemembered()
{
    PyFtpServer::Options options;
    options.refusePort = true;
    PyFtpServer server(inProtectionRow(options));
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.makeLayout();
    server.writeFile("/tevrin/zakazi/a.txt", "order a");
    server.writeFile("/tevrin/zakazi/b.txt", "order b");
    auto program = startProgram(server, false);
    server.clearCommands();

    QCOMPARE(program->press(FolderDownload), std::optional<bool>(true));

    QCOMPARE(program->readFile("\\zakazi\\a.txt"), QByteArray("order a"));
    QCOMPARE(program->readFile("\\zakazi\\b.txt"), QByteArray("order b"));
    // Active is tried once; the rest of the exchange is passive.
    QCOMPARE(transferCommands(server.commands()).mid(0, 4), (QStringList{"CWD /tevrin/zakazi", "PORT", "EPSV", "NLST"}));
    QCOMPARE(server.commands().join(u'|').count(QStringLiteral("PORT")), 1);
    QVERIFY(program->dialogs.boxes.isEmpty());

    // Remembered: on the settings tab, in the file, and at the next start.
    QVERIFY(program->find<QCheckBox>(QStringLiteral("CheckBox2"))->isChecked());
    QVERIFY(program->readFile("\\FTP.txt").contains("\r\n\r\npassive\r\n"));
    // Starting again reads the settings back from the file, so a fallback kept just in memory
    // would show as a PORT below.
    program->start();
    program->attach(server.port());
    server.clearCommands();
    QCOMPARE(program->press(Download), std::optional<bool>(false)); // the server has no table
    QVERIFY(!server.commands().join(u'|').contains(QStringLiteral("PORT")));
}

void FtpPassiveTest::passiveReplyNamingAnotherHostIsNotFollowed()
{
    PyFtpServer::Options options;
    // An EPSV reply carries a port and no address, so it has to be refused before the client asks
    // with PASV, whose reply names a host.
    options.refuseEpsv = true;
    // Nothing on loopback has this address; the table can arrive only if the client takes the port
    // from the reply and keeps the host it is already connected to.
    options.pasvAddress = QStringLiteral("10.11.12.13");
    PyFtpServer server(inProtectionRow(options));
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.makeLayout();
    server.writeFile("/tevrin/database/tableKP.txt", "server table");
    auto program = startProgram(server, true);
    server.clearCommands();

    QCOMPARE(program->press(Download), std::optional<bool>(true));

    QCOMPARE(program->readFile("\\database\\tableKP.txt"), QByteArray("server table"));
    // One RETR and no PORT: the transfer worked at the first passive attempt, not through a
    // fallback to active mode.
    QCOMPARE(transferCommands(server.commands()),
        (QStringList{"CWD /tevrin/database", "EPSV", "PASV", "RETR tableKP.txt"}));
    QVERIFY(program->dialogs.boxes.isEmpty());
}

// A server that says it could not reach the client gets the same command again, passively.
void FtpPassiveTest::serverThatCannotConnectFallsBack()
{
    QFETCH_GLOBAL(bool, tls);
    if (tls)
        QSKIP("The scripted server speaks no TLS.");
    ScriptedFtpServer server;
    server.files.insert(QStringLiteral("tableKP.txt"), "server table");
    // Applies to the first RETR alone; the repeated one is served from the files above.
    server.firstReplies.insert(QStringLiteral("RETR"), "425 Failed to establish connection.\r\n");
    FtpProgram program;
    program.startFor(server.port(), QStringLiteral("user1"), QStringLiteral("secret1"));

    QCOMPARE(program.press(Download), std::optional<bool>(true));

    QCOMPARE(program.readFile("\\database\\tableKP.txt"), QByteArray("server table"));
    // PORT itself is accepted here, so the failure appears only at RETR, and the client must
    // repeat that command after EPSV.
    QCOMPARE(transferCommands(server.commands),
        (QStringList{"CWD /tevrin/database", "PORT", "RETR tableKP.txt", "EPSV", "RETR tableKP.txt"}));
    // The fallback also switches the setting, as it does after a refused PORT.
    QVERIFY(program.exchange()->settings().passive);
}

TEVRIN_TEST_MAIN(FtpPassiveTest)
#include "test_ftp_passive.moc"

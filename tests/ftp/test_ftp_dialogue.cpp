/*
 * Runs the program against a ScriptedFtpServer whose greeting, replies, listing and faults each
 * test sets before it presses a button. The test then compares the recorded commands, the error
 * box, the status label and the local file with what the dialogue should have led to. init() gives
 * the server a table that differs from the local one, so the local file tells whether a download
 * was taken over. The reply reader is also tested alone, with bytes fed to it in chunks. Checks on
 * closed sessions are retried, since the server notices a close only when the event loop runs.
 */
#include "support/TestMain.h"

#include "FtpTesting.h"

#include "core/Failure.h"
#include "ftp/FtpReply.h"
#include "ftp/TransferTable.h"
#include "support/ScriptedFtpServer.h"
#include "ui/ErrorBox.h"
#include "ui/StatusLabel.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString Local = QStringLiteral("\\database\\tableKP.txt");
const QByteArray OldLocal = "old merit table";

// 4000 bytes that run through all 256 values: zeros, tabs, CR and LF included. A transfer that
// translated line ends or stopped at a zero would not reproduce them.
QByteArray serverTable()
{
    QByteArray bytes;
    for (int i = 0; i < 4000; ++i)
        bytes += char(i % 256);
    return bytes;
}

} // namespace

// The exact dialogue with the server, against a scripted one that records every command.
class FtpDialogueTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void replyReader_data();
    void replyReader();
    void downloadSpeaksExactly();
    void multiLineGreeting();
    void refusalStopsAtThatStep_data();
    void refusalStopsAtThatStep();
    void overlongReplyLine_data();
    void overlongReplyLine();
    void droppedDownloadKeepsOldFile();
    void abortAfterACleanCloseKeepsOldFile();
    void unsafeNamesNeverReachTheWire_data();
    void unsafeNamesNeverReachTheWire();
    void serverNamesThatAreNoPlainFilesAreSkipped();
    void windowStaysAliveAndRefusesSecondExchange();
    void noItemSelectedFailsAfterConnecting();
    void closingTheProgramMidDownloadLeavesNoHalfFile();

private:
    std::unique_ptr<ScriptedFtpServer> server;
    std::unique_ptr<FtpProgram> program;
};

// Every test starts with the new table on the server and the old one on disk, already past the
// program's start.
void FtpDialogueTest::init()
{
    server = std::make_unique<ScriptedFtpServer>();
    server->files.insert(QStringLiteral("tableKP.txt"), serverTable());
    program = std::make_unique<FtpProgram>();
    program->startFor(server->port(), QStringLiteral("user1"), QStringLiteral("secret1"));
    // Written after the start, which opens the merit table from it.
    program->writeFile(Local, OldLocal);
}

// The program goes first, because it may still hold a connection to the server, for example after
// a failed check.
void FtpDialogueTest::cleanup()
{
    program.reset();
    server.reset();
}

// Each row lists the chunks in the order they arrive and the replies expected from them all
// together.
void FtpDialogueTest::replyReader_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("replies"); // "code|lines", or "!" for a failure
    const QString tooLong(FtpReplyReader::LongestLine + 1, u'x');
    // Four characters shorter than the bound, which leaves room for "220 " in front, so that the
    // whole line is exactly LongestLine long.
    const QString longest(FtpReplyReader::LongestLine - 4, u'x');

    QTest::newRow("single line") << QList<QByteArray>{"220 Ready\r\n"} << QStringList{"220|Ready"};
    QTest::newRow("two replies in one chunk")
        << QList<QByteArray>{"331 Password\r\n230 In\r\n"} << QStringList{"331|Password", "230|In"};
    // The code, the text and even the CR LF pair are cut apart, so the reader has to keep an
    // unfinished line from one call to the next.
    QTest::newRow("split across chunks") << QList<QByteArray>{"22", "0 Rea", "dy\r", "\n"} << QStringList{"220|Ready"};
    QTest::newRow("lone LF") << QList<QByteArray>{"200 OK\n"} << QStringList{"200|OK"};
    QTest::newRow("code only") << QList<QByteArray>{"200\r\n"} << QStringList{"200|"};
    QTest::newRow("multi-line") << QList<QByteArray>{"220-Welcome\r\n  to the clan\r\n220 Ready\r\n"}
                                << QStringList{"220|Welcome\n  to the clan\nReady"};
    // Inside a multi-line reply a line with another code is text; the reply's own code with a
    // hyphen, as many servers put on every line, is dropped.
    QTest::newRow("multi-line with coded inner lines")
        << QList<QByteArray>{"550-First\r\n226 inner\r\n550-still inner\r\n550 Last\r\n"}
        << QStringList{"550|First\n226 inner\nstill inner\nLast"};
    // A reply of exactly `bytes` bytes, in lines of at most 1000 characters.
    const auto replyOf = [](qsizetype bytes) {
        QByteArray wire = "220-first\r\n";
        QString lines = QStringLiteral("first");
        const QByteArray last = "220 end\r\n";
        while (wire.size() + last.size() < bytes) {
            // Each pass adds one line of up to 1000 characters and its CR LF, and the last pass
            // takes just what is left. For 40 bytes that is 40 - 9 - 11 - 2 = 18 characters, and
            // 11 + 20 + 9 gives 40 again.
            const qsizetype length = std::min<qsizetype>(1000, bytes - last.size() - wire.size() - 2);
            wire += QByteArray(length, 'g') + "\r\n";
            lines += u'\n' + QString(length, u'g');
        }
        return std::pair{QList<QByteArray>{wire + last}, lines + QStringLiteral("\nend")};
    };
    const auto [atBound, atBoundLines] = replyOf(FtpReplyReader::LongestReply);
    QTest::newRow("multi-line reply at its bound") << atBound << QStringList{"220|" + atBoundLines};
    // Built the same way with a single byte more, so only the total size can make the reader fail;
    // each line is well formed.
    QTest::newRow("multi-line reply past its bound")
        << replyOf(FtpReplyReader::LongestReply + 1).first << QStringList{"!"};
    // Neither a reply nor a failure: without the closing line "220 " the reader goes on waiting.
    QTest::newRow("not yet complete") << QList<QByteArray>{"220-Welcome\r\n"} << QStringList{};
    QTest::newRow("longest line") << QList<QByteArray>{"220 " + longest.toLatin1() + "\r\n"}
                                  << QStringList{"220|" + longest};
    QTest::newRow("line one too long") << QList<QByteArray>{"220 " + tooLong.toLatin1().mid(4) + "x\r\n"}
                                       << QStringList{"!"};
    // No line end ever arrives, so the reader has to give up on the length alone instead of
    // collecting bytes without limit.
    QTest::newRow("too long before any line end") << QList<QByteArray>{"220 " + tooLong.toLatin1()} << QStringList{"!"};
    QTest::newRow("not a reply") << QList<QByteArray>{"hello\r\n"} << QStringList{"!"};
}

// Turns each reply into "code|lines" and a Failure into "!". Replies from earlier chunks stay in
// the list when a later chunk fails; those in the failing chunk are lost, since append throws
// before it returns them.
void FtpDialogueTest::replyReader()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, replies);
    FtpReplyReader reader;
    QStringList seen;
    try {
        for (const QByteArray& chunk : chunks) {
            for (const FtpReply& reply : reader.append(chunk))
                seen.append(QString::number(reply.code) + u'|' + reply.lines.join(u'\n'));
        }
    } catch (const Failure&) {
        seen.append(QStringLiteral("!"));
    }
    QCOMPARE(seen, replies);
}

// Pins the whole command sequence of one table download, so a command that is added, dropped or
// moved shows up here first.
void FtpDialogueTest::downloadSpeaksExactly()
{
    QCOMPARE(program->press(QStringLiteral("Button7")), std::optional<bool>(true));

    // A reference to the server's own list and not a copy, so it would also show commands that
    // arrive later.
    const QStringList& commands = server->commands;
    QCOMPARE(commands.size(), 10);
    // This server has no TLS: by default the login then goes on in clear.
    QCOMPARE(commands.mid(0, 6),
        (QStringList{"AUTH TLS", "USER user1", "PASS secret1", "TYPE I", "SYST", "CWD /tevrin/database"}));
    // This server knows neither MDTM nor SIZE: the download goes on as before.
    QCOMPARE(commands.mid(6, 2), (QStringList{"MDTM tableKP.txt", "SIZE tableKP.txt"}));
    // PORT sends the address and then the port as two numbers, high byte first: 195,80 means 195 *
    // 256 + 80 = 50000. The port is picked at run time, so only the form is checked.
    const QRegularExpression port(QStringLiteral("^PORT 127,0,0,1,(\\d+),(\\d+)$"));
    QVERIFY2(port.match(commands[8]).hasMatch(), qPrintable(commands[8]));
    QCOMPARE(commands[9], QStringLiteral("RETR tableKP.txt"));
    // The connection is dropped without a closing command.
    QTRY_COMPARE(server->closedSessions, 1);
    // Counted again after the close: had the program sent QUIT, there would be an eleventh
    // command.
    QCOMPARE(server->commands.size(), 10);

    QCOMPARE(program->readFile(Local), serverTable());
    // The label passes through these texts in this order and ends on Free; the failing tests below
    // find it stuck at an earlier one.
    QCOMPARE(program->statusesOf(QStringLiteral("Label36")),
        (QStringList{FtpStatus::Connecting, FtpStatus::Downloading, StatusTexts::Free}));
    QCOMPARE(program->labelText(QStringLiteral("Label36")), StatusTexts::Free);
    QVERIFY(program->dialogs.boxes.isEmpty());
    QVERIFY(!program->form1()->context().transferRunning);
}

// The third line has no code at all and still belongs to the greeting. The login may start only
// after "220 Ready", which ends it.
void FtpDialogueTest::multiLineGreeting()
{
    server->greeting = "220-Welcome to the clan server\r\n"
                       "220-Rules: be nice\r\n"
                       "   and upload often\r\n"
                       "220 Ready\r\n";
    QCOMPARE(program->press(QStringLiteral("Button7")), std::optional<bool>(true));
    // AUTH TLS is sent before USER, as downloadSpeaksExactly shows, so the commands that ask for
    // protection are taken out before the first one is compared.
    QCOMPARE(withoutProtection(server->commands).first(), QStringLiteral("USER user1"));
    QCOMPARE(program->readFile(Local), serverTable());
}

// Each row names the command to refuse, the server's reply, the text expected in the error box and
// the label left standing. The box shows the reply without its code and with exactly one full
// stop: "User unknown" gains one, while "Login incorrect." keeps its own.
void FtpDialogueTest::refusalStopsAtThatStep_data()
{
    QTest::addColumn<QString>("word"); // empty: the greeting
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message"); // as the error box shows it
    QTest::addColumn<QString>("label");

    const QString connecting = FtpStatus::Connecting;
    QTest::newRow("greeting") << QString() << QByteArray("421 Too many users, try later\r\n")
                              << "Too many users, try later." << connecting;
    QTest::newRow("USER") << "USER" << QByteArray("530 User unknown\r\n") << "User unknown." << connecting;
    QTest::newRow("PASS") << "PASS" << QByteArray("530 Login incorrect.\r\n") << "Login incorrect." << connecting;
    QTest::newRow("PASS wants an account")
        << "PASS" << QByteArray("332 Need account for login.\r\n") << "Need account for login." << connecting;
    QTest::newRow("TYPE") << "TYPE" << QByteArray("504 Type not supported\r\n") << "Type not supported." << connecting;
    QTest::newRow("CWD") << "CWD" << QByteArray("550 /tevrin/database: No such directory\r\n")
                         << "/tevrin/database: No such directory." << connecting;
    // Refused in both modes: the message says so, with the passive refusal as the last word.
    QTest::newRow("PASV after PORT and EPSV")
        << "PASV" << QByteArray("500 Passive mode off\r\n")
        << "Сервер FTP не открывает соединение для данных ни в пассивном режиме (EPSV, PASV), ни в активном "
           "(PORT). Ответ сервера: Passive mode off."
        << FtpStatus::Downloading;
    QTest::newRow("RETR") << "RETR" << QByteArray("550 tableKP.txt: Permission denied\r\n")
                          << "tableKP.txt: Permission denied." << FtpStatus::Downloading;
    // Both replies go out for the one command, so the refusal comes after the transfer has been
    // announced as started.
    QTest::newRow("RETR after opening") << "RETR" << QByteArray("150 Opening\r\n426 Transfer aborted\r\n")
                                        << "Transfer aborted." << FtpStatus::Downloading;
    QTest::newRow("multi-line refusal") << "CWD" << QByteArray("550-Folder missing\r\n550 Run the set-up\r\n")
                                        << "Folder missing\nRun the set-up." << connecting;
}

// Refuses one step of the download and checks that the program stops there: one error box, no
// later command, the connection closed and the local table untouched.
void FtpDialogueTest::refusalStopsAtThatStep()
{
    QFETCH(QString, word);
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QFETCH(QString, label);
    if (word.isEmpty())
        server->greeting = reply;
    else
        server->replies.insert(word, reply);
    // PORT is what the program tries first, and EPSV comes before PASV. Unless both are refused as
    // well, the dialogue would not get as far as PASV.
    if (word == u"PASV") {
        server->replies.insert(QStringLiteral("PORT"), "500 Illegal PORT command\r\n");
        server->replies.insert(QStringLiteral("EPSV"), "502 Not implemented\r\n");
    }

    QCOMPARE(program->press(QStringLiteral("Button7")), std::optional<bool>(false));

    QCOMPARE(program->dialogs.boxes.size(), 1);
    const RecordingDialogs::Box& box = program->dialogs.last();
    QCOMPARE(box.icon, BoxIcon::Error);
    QCOMPARE(box.caption, applicationTitle());
    QCOMPARE(box.text, message);
    // The label stays at the step that failed and does not go back to Free, so the user can see
    // how far the exchange came.
    QCOMPARE(program->labelText(QStringLiteral("Label36")), label);
    // Nothing after the refused command, and the connection is gone.
    if (!word.isEmpty())
        QVERIFY2(server->commands.back().startsWith(word), qPrintable(server->commands.join(u'|')));
    QTRY_COMPARE(server->closedSessions, 1);
    QCOMPARE(program->readFile(Local), OldLocal);
    QVERIFY(!program->form1()->context().transferRunning);
}

// The bound counts the code and the text but not the CR LF: 16384 characters are accepted and
// 16385 are not, whether in the greeting or in a later reply.
void FtpDialogueTest::overlongReplyLine_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("ok");
    QTest::newRow("greeting of 16384") << QString() << 16384 << true;
    QTest::newRow("greeting of 16385") << QString() << 16385 << false;
    QTest::newRow("CWD reply of 16385") << "CWD" << 16385 << false;
}

void FtpDialogueTest::overlongReplyLine()
{
    QFETCH(QString, word);
    QFETCH(int, length);
    QFETCH(bool, ok);
    // The code is one that would be accepted at that point, so nothing but the length can make the
    // exchange fail.
    const QByteArray code = word.isEmpty() ? "220 " : "250 ";
    // The code and its space take 4 characters, so a length of 16384 means 16380 letters after
    // them.
    const QByteArray line = code + QByteArray(length - 4, 'w') + "\r\n";
    if (word.isEmpty())
        server->greeting = line;
    else
        server->replies.insert(word, line);

    QCOMPARE(program->press(QStringLiteral("Button7")), std::optional<bool>(ok));
    if (ok) {
        QCOMPARE(program->readFile(Local), serverTable());
        return;
    }
    QCOMPARE(program->errorTexts(),
        QStringList{QStringLiteral("Сервер FTP прислал строку ответа длиннее 16384 символов.")});
    QCOMPARE(program->readFile(Local), OldLocal);
    QTRY_COMPARE(server->closedSessions, 1);
}

// All the bytes arrived and the data connection closed in order, but the server says the
// transfer failed: what arrived may be short, so it must not replace the local copy.
void FtpDialogueTest::abortAfterACleanCloseKeepsOldFile()
{
    // Replaces the reply that follows the file data, after all 4000 bytes have gone out.
    server->retrFinalReply = "426 Connection closed; transfer aborted.\r\n";
    QCOMPARE(program->press(QStringLiteral("Button7")), std::optional<bool>(false));

    QCOMPARE(program->errorTexts(), QStringList{QStringLiteral("Connection closed; transfer aborted.")});
    QCOMPARE(program->readFile(Local), OldLocal);
    // Only the old table may be in the folder. The check is retried because a partly written file
    // may be removed slightly after the press has returned.
    QTRY_COMPARE(QDir(program->path(QStringLiteral("\\database"))).entryList(QDir::Files),
        QStringList{QStringLiteral("tableKP.txt")});
    QTRY_COMPARE(server->closedSessions, 1);
}

// The counterpart of the previous test: here the data itself stops early, after 1000 of the 4000
// bytes, and no final reply arrives.
void FtpDialogueTest::droppedDownloadKeepsOldFile()
{
    server->dropRetrAfter = 1000;
    QCOMPARE(program->press(QStringLiteral("Button7")), std::optional<bool>(false));

    QCOMPARE(program->errorTexts(), QStringList{QStringLiteral("Сервер FTP разорвал соединение.")});
    QCOMPARE(program->readFile(Local), OldLocal);
    QCOMPARE(program->labelText(QStringLiteral("Label36")), FtpStatus::Downloading);
    // No half file is left beside it.
    QTRY_COMPARE(QDir(program->path(QStringLiteral("\\database"))).entryList(QDir::Files),
        QStringList{QStringLiteral("tableKP.txt")});
}

// In FTP a line end closes a command, so a line break inside a password or a name would turn the
// rest of it into a command of its own. The sessions column holds how many connections may be
// opened: a bad password is refused before connecting, an order name only afterwards.
void FtpDialogueTest::unsafeNamesNeverReachTheWire_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("orderName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("sessions");

    QTest::newRow("line break in the password")
        << "secret\r\nDELE tableKP.txt" << QString()
        << "Логин или пароль FTP содержит перевод строки; исправьте настройки FTP." << 0;
    QTest::newRow("line break in a local order name") << "secret1"
                                                      << "a\rDELE b.txt" << QString() << 1;
}

// Starts the program with the row's password or order file, presses the button and checks that the
// text after the line break did not reach the server as a command.
void FtpDialogueTest::unsafeNamesNeverReachTheWire()
{
    QFETCH(QString, password);
    QFETCH(QString, orderName);
    QFETCH(QString, message);
    QFETCH(int, sessions);
    // The program from init() already runs with a good password. This test needs its own, because
    // the password is given at the start and the order file must exist before the start to be
    // listed.
    program.reset();
    program = std::make_unique<FtpProgram>();
    program->makeFolders();
#ifdef Q_OS_WIN
    if (orderName.contains(u'\r'))
        QSKIP("Windows file names cannot hold a line break, so no such order file can exist");
#endif
    if (!orderName.isEmpty())
        program->writeFile(QStringLiteral("\\zakazi\\") + orderName, "order");
    program->startFor(server->port(), QStringLiteral("user1"), password);

    if (orderName.isEmpty()) {
        QCOMPARE(program->press(QStringLiteral("Button7")), std::optional<bool>(false));
    } else {
        auto* orders = program->find<QListWidget>(QStringLiteral("ListBox3"));
        // The odd name is listed, so the upload below does start from this file and fails because
        // of its name.
        QCOMPARE(orders->count(), 1);
        orders->setCurrentRow(0);
        QCOMPARE(program->press(QStringLiteral("Button51")), std::optional<bool>(false));
        // The full text depends on the file's path, so only its beginning is fixed. The comparison
        // after this block then proves that it was the only error.
        message = program->errorTexts().value(0);
        QVERIFY2(message.startsWith(QStringLiteral("Cannot open file ")), qPrintable(message));
    }
    QCOMPARE(program->errorTexts(), QStringList{message});
    QCOMPARE(server->sessions, sessions);
    // The raw bytes are searched, because a line break inside a command could be hidden once the
    // server has split its input into commands. A missing PORT shows that no data connection was
    // prepared either.
    for (const QByteArray& raw : server->rawCommands)
        QVERIFY2(!raw.contains("DELE") && !raw.startsWith("STOR") && !raw.startsWith("PORT"), raw.constData());
}

// Names in a listing come from the server and become local file names, so one that would leave the
// folder or name a Windows device must be skipped without losing the other files.
void FtpDialogueTest::serverNamesThatAreNoPlainFilesAreSkipped()
{
    server->listing = ".\r\n..\r\nfirst.txt\r\n../escaped.txt\r\nCON.txt\r\nlast.txt\r\n";
    server->files.insert(QStringLiteral("first.txt"), "one");
    // The server does hold these two files, so they would arrive if asked for; they are missing
    // locally only because the program did not ask.
    server->files.insert(QStringLiteral("../escaped.txt"), "evil");
    server->files.insert(QStringLiteral("CON.txt"), "device");
    server->files.insert(QStringLiteral("last.txt"), "three");

    // The download itself is whole: every file that could be fetched is in and listed.
    QCOMPARE(program->press(QStringLiteral("Button50")), std::optional<bool>(true));

    QCOMPARE(program->readFile(QStringLiteral("\\zakazi\\first.txt")), QByteArray("one"));
    QCOMPARE(program->readFile(QStringLiteral("\\zakazi\\last.txt")), QByteArray("three"));
    // Where "../escaped.txt" would have ended up, seen from the orders folder.
    QVERIFY(!program->exists(QStringLiteral("\\escaped.txt")));
    QVERIFY(!program->exists(QStringLiteral("\\zakazi\\CON.txt")));
    QCOMPARE(program->labelText(QStringLiteral("Label55")), StatusTexts::Free);
    // Told once, naming both; "." and ".." are no entries and go unmentioned.
    QCOMPARE(program->errorTexts(),
        QStringList{QStringLiteral("Сервер FTP прислал имена, которые не могут быть именами файлов в папке "
                                   "программы: «../escaped.txt», «CON.txt». Эти файлы не загружены, остальные "
                                   "загружены.")});
    for (const QString& command : server->commands)
        QVERIFY2(!command.startsWith(QStringLiteral("RETR ")) || command == QStringLiteral("RETR first.txt")
                     || command == QStringLiteral("RETR last.txt"),
            qPrintable(command));
}

// Stops a download halfway by holding back the reply to RETR, and shows that the window still
// works, that further exchanges and local saves are refused, and that both are possible again
// after the end.
void FtpDialogueTest::windowStaysAliveAndRefusesSecondExchange()
{
    server->holdWord = QStringLiteral("RETR");
    // Both spies are set up before the click, so neither signal can be missed.
    QSignalSpy held(server.get(), &ScriptedFtpServer::held);
    QSignalSpy finished(program->exchange(), &FtpExchange::finished);
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);

    // A local save of another developer's kind, bound as every such handler is.
    bool saved = false;
    QPushButton save;
    // The handler is bound through the context, which refuses the click while transferRunning is
    // set. The button is not part of the window, so this tests the binding and not one particular
    // form.
    program->form1()->context().onFileChangeClick(&save, [&saved] { saved = true; });

    program->click(QStringLiteral("Button7"));
    QVERIFY(held.wait(10000));
    const int ticksAtHold = ticks;
    // In 200 ms a 10 ms timer fires about 20 times. Asking for more than 5 leaves room for a slow
    // machine and still fails if the wait for the reply blocks the event loop.
    QTest::qWait(200);
    QVERIFY2(ticks > ticksAtHold + 5, "the event loop must keep running while the reply waits");
    QVERIFY(program->form1()->context().transferRunning);

    program->click(QStringLiteral("Button14"));
    program->clickIn(program->catalogueEditor(), QStringLiteral("Button3"));
    program->click(QStringLiteral("Button58"));
    save.click();
    // Four clicks, four equal messages: an upload, the editor's download, the server set-up and
    // the local save.
    QCOMPARE(program->dialogs.messageTexts(), QStringList(4, QString::fromUtf8(TransferRunningText)));
    QVERIFY(!saved);
    QCOMPARE(server->sessions, 1);
    QCOMPARE(program->labelText(QStringLiteral("Label36")), FtpStatus::Downloading);
    // The refused download in the editor did not touch its own label.
    QCOMPARE(program->labelText(QStringLiteral("Label3"), program->catalogueEditor()), StatusTexts::Free);

    server->release();
    QVERIFY(finished.wait(10000));
    // The first argument of finished tells whether the exchange succeeded, so the refused clicks
    // did no harm to the running one.
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(program->readFile(Local), serverTable());
    QVERIFY(!program->form1()->context().transferRunning);
    // The same button again, now that transferRunning is cleared, and this time the handler runs.
    save.click();
    QVERIFY(saved);
}

// Deleting with no order selected leaves the index at -1. The error appears only after login and
// CWD, but before anything is deleted on the server or on disk.
void FtpDialogueTest::noItemSelectedFailsAfterConnecting()
{
    program->writeFile(QStringLiteral("\\zakazi\\one.txt"), "order");
    // The file was written after the start, so the list has to be read again to show it; it then
    // has an entry but no selection.
    program->form1()->RefreshLists();
    QCOMPARE(program->press(QStringLiteral("Button55")), std::optional<bool>(false));
    QCOMPARE(program->errorTexts(), QStringList{QStringLiteral("List index out of bounds (-1)")});
    QCOMPARE(server->commands.back(), QStringLiteral("CWD /tevrin/zakazi"));
    QCOMPARE(program->labelText(QStringLiteral("Label55")), FtpStatus::Deleting);
    QVERIFY(program->exists(QStringLiteral("\\zakazi\\one.txt")));
}

// Ends the program while the server is holding back its reply to RETR. The exchange is dropped
// halfway, and the old table must survive alone in its folder.
void FtpDialogueTest::closingTheProgramMidDownloadLeavesNoHalfFile()
{
    server->holdWord = QStringLiteral("RETR");
    QSignalSpy held(server.get(), &ScriptedFtpServer::held);
    program->click(QStringLiteral("Button7"));
    QVERIFY(held.wait(10000));

    program->stop();
    // The held reply is let go only after the program has stopped, so it arrives when nobody is
    // waiting for it.
    server->release();
    QTRY_COMPARE(server->closedSessions, 1);
    // Gives a late write or a leftover file time to appear before the folder is checked.
    QTest::qWait(50);

    QCOMPARE(program->readFile(Local), OldLocal);
    QCOMPARE(QDir(program->path(QStringLiteral("\\database"))).entryList(QDir::Files),
        QStringList{QStringLiteral("tableKP.txt")});
}

TEVRIN_TEST_MAIN(FtpDialogueTest)
#include "test_ftp_dialogue.moc"

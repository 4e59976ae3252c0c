/*
 * Downloads through the program's FTP client from a scripted server and checks that silence and
 * endless data end in a bounded wait, one error box and an untouched local file, and that refusals
 * are shown briefly or passed over. init() builds a new server and program for each data row; the
 * test then bends the server, presses a download button and compares boxes, label and file. The
 * bending has to come before the press, because press() returns only with the operation's result.
 */
#include "support/TestMain.h"

#include "FtpTesting.h"

#include "ftp/FtpReply.h"
#include "ftp/TransferTable.h"
#include "support/ScriptedFtpServer.h"
#include "ui/StatusLabel.h"

#include <QDir>

namespace {

const QString Local = QStringLiteral("\\database\\tableKP.txt");
const QByteArray OldLocal = "old merit table";
const QString Label = QStringLiteral("Label36");
const QString Download = QStringLiteral("Button7");

QByteArray serverTable()
{
    QByteArray bytes;
    // 7 and 256 share no factor, so the pattern runs through all 256 byte values before repeating:
    // 0, 7, 14 … 252, then 3. NUL, CR and LF are among them, so a transfer that altered line ends
    // or stopped at a zero byte would fail the comparison.
    for (int i = 0; i < 4000; ++i)
        bytes += char(i * 7 % 256);
    return bytes;
}

// Short enough for tests; the program's own are far larger.
FtpLimits testLimits()
{
    FtpLimits limits;
    limits.waitMs = 300;
    limits.downloadBytes = 64 * 1024;
    limits.listingBytes = 64 * 1024;
    limits.listingNames = 1000;
    return limits;
}

using Script = std::function<void(ScriptedFtpServer&)>;

} // namespace

// Lets QtTest keep a std::function in a data column. The macro has to stand at global scope, hence
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Script)

// A server that stops talking, talks without end or says strange things, against a scripted one.
class FtpLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void silentServerEndsTheOperation_data();
    void silentServerEndsTheOperation();
    void slowButSteadyTransferIsNotCut();
    void endlessOrOversizedAnswersStop_data();
    void endlessOrOversizedAnswersStop();
    void hugeRefusalGivesASmallBox();
    void refusedSystIsNoError_data();
    void refusedSystIsNoError();
    void shownReplyText_data();
    void shownReplyText();

private:
    void expectOldFileAndNextTransferWorks();

    std::unique_ptr<ScriptedFtpServer> server;
    std::unique_ptr<FtpProgram> program;
};

void FtpLimitsTest::init()
{
    server = std::make_unique<ScriptedFtpServer>();
    server->files.insert(QStringLiteral("tableKP.txt"), serverTable());
    program = std::make_unique<FtpProgram>();
    program->startFor(server->port(), QStringLiteral("user1"), QStringLiteral("secret1"));
    program->exchange()->setLimits(testLimits());
    program->writeFile(Local, OldLocal);
}

void FtpLimitsTest::cleanup()
{
    program.reset();
    server.reset();
}

// After a failed download: the old file whole, nothing beside it, the connection gone, and the
// next press of the button works against a server that behaves again.
void FtpLimitsTest::expectOldFileAndNextTransferWorks()
{
    // A failed QCOMPARE leaves only this helper and not the calling test, so callers use it as
    // their last step.
    QCOMPARE(program->readFile(Local), OldLocal);
    QTRY_COMPARE(QDir(program->path(QStringLiteral("\\database"))).entryList(QDir::Files),
        QStringList{QStringLiteral("tableKP.txt")});
    // Polled, because the server learns of a closed connection through the event loop, possibly
    // after press() has returned. Comparing with the number opened avoids a fixed count.
    QTRY_COMPARE(server->closedSessions, server->sessions);
    QVERIFY(!program->form1()->context().transferRunning);

    server.reset();
    server = std::make_unique<ScriptedFtpServer>();
    server->files.insert(QStringLiteral("tableKP.txt"), serverTable());
    program->exchange()->setPort(server->port());
    program->dialogs.clear();
    QCOMPARE(program->press(Download), std::optional<bool>(true));
    QCOMPARE(program->readFile(Local), serverTable());
    QCOMPARE(program->labelText(Label), StatusTexts::Free);
}

void FtpLimitsTest::silentServerEndsTheOperation_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("message");
    using Data = ScriptedFtpServer::Data;

    // The five rows stop the dialogue at successive points, from the missing greeting to a stall
    // in mid-file. Each has its own message, so the client must know how far it got.
    QTest::newRow("no greeting") << Script([](ScriptedFtpServer& s) { s.greeting.clear(); })
                                 << "Сервер FTP не прислал приветствие за 0,3 с.";
    QTest::newRow("no reply to a command")
        << Script([](ScriptedFtpServer& s) { s.replies.insert(QStringLiteral("CWD"), QByteArray()); })
        << "Сервер FTP не ответил на команду «CWD» за 0,3 с.";
    QTest::newRow("no data connection") << Script([](ScriptedFtpServer& s) { s.retrData = Data::NeverOpened; })
                                        << "Сервер FTP не открыл соединение для данных за 0,3 с. Видимо, роутер или "
                                           "брандмауэр не пропускает соединение от сервера: следующие передачи "
                                           "пойдут в пассивном режиме.";
    QTest::newRow("no first byte") << Script([](ScriptedFtpServer& s) { s.retrData = Data::Silent; })
                                   << "Сервер FTP открыл соединение для данных, но не прислал ни одного байта за "
                                      "0,3 с.";
    QTest::newRow("stall mid-file") << Script([](ScriptedFtpServer& s) {
        s.retrData = Data::StallAfter;
        s.stallAfter = 1500;
    }) << "Передача остановилась: сервер FTP ничего не присылает уже 0,3 с.";
}

void FtpLimitsTest::silentServerEndsTheOperation()
{
    QFETCH(Script, script);
    QFETCH(QString, message);
    script(*server);

    QCOMPARE(program->press(Download), std::optional<bool>(false));

    QCOMPARE(program->errorTexts(), QStringList{message});
    QCOMPARE(program->labelText(Label), FtpStatus::NoAnswer);
    expectOldFileAndNextTransferWorks();
}

void FtpLimitsTest::slowButSteadyTransferIsNotCut()
{
    // 20 pieces, 60 ms apart: far longer than the wait limit in all, never silent that long.
    server->retrData = ScriptedFtpServer::Data::Trickle;
    // 200 bytes a piece cut the 4000-byte table into the 20 pieces; at 60 ms each they take about
    // 1.2 s, four times the 300 ms limit, while a single pause is a fifth of it.
    server->trickleBytes = 200;
    server->trickleMs = 60;

    QCOMPARE(program->press(Download), std::optional<bool>(true));

    QCOMPARE(program->readFile(Local), serverTable());
    QVERIFY(program->dialogs.boxes.isEmpty());
}

void FtpLimitsTest::endlessOrOversizedAnswersStop_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    using Data = ScriptedFtpServer::Data;
    const QString folderDownload = QStringLiteral("Button50");

    QTest::newRow("endless file") << Script([](ScriptedFtpServer& s) { s.retrData = Data::Endless; }) << Download
                                  << "Файл «tableKP.txt» на сервере FTP больше 64 КБ; загрузка остановлена, файл на "
                                     "компьютере не изменён.";
    // 65537 bytes against a limit of 65536: the smallest size that must be refused.
    QTest::newRow("file one byte too large")
        << Script(
               [](ScriptedFtpServer& s) { s.files.insert(QStringLiteral("tableKP.txt"), QByteArray(64 * 1024 + 1, 'x')); })
        << Download
        << "Файл «tableKP.txt» на сервере FTP больше 64 КБ; загрузка остановлена, файл на компьютере не "
           "изменён.";
    // In FTP a hyphen after the code means that more lines follow, so this greeting never
    // completes. The 64 KB named here is not among the values testLimits() sets.
    QTest::newRow("endless multi-line greeting") << Script([](ScriptedFtpServer& s) { s.endlessLine = "220-welcome\r\n"; })
                                                 << Download << "Сервер FTP прислал ответ длиннее 64 КБ.";
    QTest::newRow("endless multi-line reply") << Script([](ScriptedFtpServer& s) {
        s.endlessLine = "250-still changing\r\n";
        s.endlessAfter = QStringLiteral("CWD");
    }) << Download << "Сервер FTP прислал ответ длиннее 64 КБ.";
    // 64 KB of this 11-byte line is over 5900 names, also past the limit of 1000, yet the message
    // about size is the one expected.
    QTest::newRow("endless name list") << Script([](ScriptedFtpServer& s) { s.endlessListing = "order.txt\r\n"; })
                                       << folderDownload
                                       << "Сервер FTP прислал список имён больше 64 КБ; операция остановлена.";
    // Counting from 0 to 1000 gives 1001 names, one too many. They come to about 14 KB, so the
    // size limit does not step in first.
    QTest::newRow("too many names") << Script([](ScriptedFtpServer& s) {
        for (int i = 0; i <= 1000; ++i)
            s.listing += "order" + QByteArray::number(i) + ".txt\r\n";
    }) << folderDownload << "Сервер FTP прислал список из более чем 1000 имён; операция остановлена.";
}

void FtpLimitsTest::endlessOrOversizedAnswersStop()
{
    QFETCH(Script, script);
    QFETCH(QString, button);
    QFETCH(QString, message);
    script(*server);

    QCOMPARE(program->press(button), std::optional<bool>(false));

    QCOMPARE(program->errorTexts(), QStringList{message});
    // No name of an overlong list is fetched.
    for (const QString& command : server->commands)
        QVERIFY2(button == Download || !command.startsWith(QStringLiteral("RETR")), qPrintable(command));
    QVERIFY(QDir(program->path(QStringLiteral("\\zakazi"))).isEmpty());
    expectOldFileAndNextTransferWorks();
}

void FtpLimitsTest::hugeRefusalGivesASmallBox()
{
    // About 3 MB in nearly 100000 lines. The checks below are on the bounds of the box, not on its
    // wording.
    QByteArray refusal;
    for (int i = 0; i < 99999; ++i)
        refusal += "550-No such folder, line " + QByteArray::number(i) + "\r\n";
    server->replies.insert(QStringLiteral("CWD"), refusal + "550 End\r\n");

    QCOMPARE(program->press(Download), std::optional<bool>(false));

    QCOMPARE(program->dialogs.boxes.size(), 1);
    const QString text = program->dialogs.last().text;
    // n lines hold n - 1 line breaks, so fewer than ShownLines breaks means at most ShownLines
    // lines.
    QVERIFY2(text.size() <= ShownCharacters && text.count(u'\n') < ShownLines, qPrintable(text.left(200)));
    QCOMPARE(program->readFile(Local), OldLocal);
}

void FtpLimitsTest::refusedSystIsNoError_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("500") << QByteArray("500 SYST not understood\r\n");
    QTest::newRow("502") << QByteArray("502 Command not implemented\r\n");
    // A client that took the first line for the whole reply would read «530 Go on» as the answer
    // to its next command.
    QTest::newRow("multi-line 530") << QByteArray("530-Not here\r\n530 Go on\r\n");
}

void FtpLimitsTest::refusedSystIsNoError()
{
    QFETCH(QByteArray, reply);
    server->replies.insert(QStringLiteral("SYST"), reply);

    QCOMPARE(program->press(Download), std::optional<bool>(true));

    QCOMPARE(program->readFile(Local), serverTable());
    QVERIFY(server->commands.contains(QStringLiteral("RETR tableKP.txt")));
    QVERIFY(program->dialogs.boxes.isEmpty());
}

void FtpLimitsTest::shownReplyText_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown"); // as the error box shows it

    // The length is given because a plain C string would end at the NUL. Each control character
    // turns into one «?», the printable rest of the escape sequence stays, and a full stop is
    // added.
    QTest::newRow("control characters and NUL")
        << QByteArray("550 No\0such\x07 fol\x1b[31mder\x7f\r\n", 27) << "No?such? fol?[31mder?.";
    QTest::newRow("middle codes dropped") << QByteArray(
        "550-Folder missing\r\n550-Ask the admin\r\n550 Run the set-up\r\n")
                                          << "Folder missing\nAsk the admin\nRun the set-up.";
    QByteArray many;
    QStringList lastTen;
    for (int i = 1; i <= 500; ++i) {
        const QByteArray line = "reason " + QByteArray::number(i);
        many += (i == 1 ? "550-" : i == 500 ? "550 " : "550-") + line + "\r\n";
        if (i > 490)
            lastTen.append(QString::fromLatin1(line));
    }
    QTest::newRow("only the last ten lines") << many << lastTen.join(u'\n') + u'.';
    // Of 2499 characters the last 999 stay behind an ellipsis, so the «a» part vanishes entirely;
    // the full stop comes on top, 1001 characters in all.
    QTest::newRow("only the last characters") << "550 " + QByteArray(1500, 'a') + QByteArray(999, 'z') + "\r\n"
                                              << QStringLiteral("…") + QString(999, u'z') + u'.';
}

void FtpLimitsTest::shownReplyText()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    server->replies.insert(QStringLiteral("CWD"), reply);

    QCOMPARE(program->press(Download), std::optional<bool>(false));

    QCOMPARE(program->errorTexts(), QStringList{shown});
}

TEVRIN_TEST_MAIN(FtpLimitsTest)
#include "test_ftp_limits.moc"

#include "support/TestMain.h"

#include "FtpTesting.h"

#include "core/SafeWrite.h"
#include "ftp/TransferTable.h"
#include "support/PyFtpServer.h"
#include "ui/StatusLabel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QToolButton>

namespace {

const QString Remote = QStringLiteral("/tevrin/zakazi/");
const QString Local = QStringLiteral("\\zakazi\\");
const QString Download = QStringLiteral("Button50");
const QString Upload = QStringLiteral("Button54");
const QString Label = QStringLiteral("Label55");

QString nameOf(int i)
{
    return QStringLiteral("22.12.2026заказ%1.txt").arg(i, 2, 10, QLatin1Char('0'));
}

// Different for every file, so a file landing under another's name shows.
QByteArray bytesOf(int i)
{
    QByteArray bytes = "order " + QByteArray::number(i) + QByteArray("\0\r\n\x1a", 4);
    for (int b = 0; b < 700 + i * 97; ++b)
        bytes += char((b * 31 + i * 7) % 256);
    return bytes;
}

QStringList folderStatuses(bool download, int n)
{
    QStringList texts{FtpStatus::Connecting};
    for (int i = 1; i <= n; ++i)
        texts.append(download ? FtpStatus::downloadingOf(i, n) : FtpStatus::uploadingOf(i, n));
    texts.append(StatusTexts::Free);
    return texts;
}

bool isDataCommand(const QString& line)
{
    return line == u"EPSV" || line.startsWith(QStringLiteral("PORT "));
}

// The sessions that logged in, and whether each spoke today's single-connection dialogue:
// the login, TYPE, SYST and CWD, then data commands only, besides what the program asks of the
// server's files: MLSD right after the list, and MDTM of a file right after its STOR on the
// same connection.
// The name probe of a folder download that lists Cyrillic names, on its first connection:
// CWD to the root, a file stored, listed and removed there, CWD back.
bool isProbeStep(const QString& line, const QString& folder)
{
    return line == QStringLiteral("CWD /tevrin") || line == QStringLiteral("CWD ") + folder || isNameProbeCommand(line);
}

int checkedSessions(const PyFtpServer& server, const QString& folder, QStringList& wrong)
{
    int loggedIn = 0;
    for (const QStringList& logged : server.sessions()) {
        const QStringList session = withoutProtection(logged);
        if (!session.contains(QStringLiteral("TYPE I")))
            continue;
        ++loggedIn;
        const QStringList start{QStringLiteral("+"), QStringLiteral("USER ") + PyFtpServer::User,
            QStringLiteral("PASS ") + PyFtpServer::Password, QStringLiteral("TYPE I"), QStringLiteral("SYST"),
            QStringLiteral("CWD ") + folder};
        if (session.mid(0, start.size()) != start)
            wrong.append(session.join(u'|'));
        QString previous; // the last command other than PORT and EPSV
        for (const QString& line : session.mid(start.size())) {
            if (isProbeStep(line, folder))
                continue;
            const bool asked =
                (line == u"MLSD" && previous == u"NLST")
                || (line.startsWith(QStringLiteral("MDTM ")) && previous == QStringLiteral("STOR ") + line.mid(5));
            if (!isDataCommand(line) && !line.startsWith(QStringLiteral("RETR "))
                && !line.startsWith(QStringLiteral("STOR ")) && line != u"NLST" && line != u"-" && !asked)
                wrong.append(line);
            if (!isDataCommand(line))
                previous = line;
        }
    }
    return loggedIn;
}

PyFtpServer::Options slowServer(int replyDelayMs, int mostSessions = 0, int mostLogins = 0)
{
    PyFtpServer::Options options;
    options.replyDelayMs = replyDelayMs;
    options.mostSessions = mostSessions;
    options.mostLogins = mostLogins;
    return options;
}

// A row of a case in one mode of the data connections, which is always the first column.
QTestData& modeRow(const char* name, bool passive)
{
    return QTest::addRow("%s%s%s", name, *name ? ", " : "", passive ? "passive" : "active") << passive;
}

void addModeRows()
{
    QTest::addColumn<bool>("passive");
    for (const bool passive : {false, true})
        modeRow("", passive);
}

// Every session's data connections in the mode asked for, none in the other.
void checkMode(PyFtpServer& server, bool passive)
{
    const QStringList lines = server.commands();
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^PORT "))).isEmpty(), passive);
    QCOMPARE(lines.contains(QStringLiteral("EPSV")), passive);
}

} // namespace

// Folder operations over several connections against a real server on loopback.
class FtpParallelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { addProtectionRows(); }
    void cleanup();

    void folderTransfersOverFourConnections_data();
    void folderTransfersOverFourConnections();
    void serverTakingOnlyTwo_data();
    void serverTakingOnlyTwo();
    void uploadChecksOnTheConnectionCarryingTheFile_data() { addModeRows(); }
    void uploadChecksOnTheConnectionCarryingTheFile();
    void fileRefusedInTheMiddle_data() { addModeRows(); }
    void fileRefusedInTheMiddle();
    void connectionLostInTheMiddle_data();
    void connectionLostInTheMiddle();
    void lastConnectionLost_data();
    void lastConnectionLost();
    void cancelWithSeveralConnections_data() { addModeRows(); }
    void cancelWithSeveralConnections();

private:
    void startServer(const PyFtpServer::Options& options = {});
    // In the mode of the row's "passive" column.
    void startProgram();
    void serveFiles(int count);
    // The files on the sending side, an "older copy" of each on the receiving one.
    void placeFiles(bool download, int count);
    // Every file of the folder either as it was or exactly the server's, and no temporary left.
    void checkEveryFileWhole(int count, const QByteArray& oldBytes);

    std::unique_ptr<PyFtpServer> server;
    std::unique_ptr<FtpProgram> program;
};

void FtpParallelTest::cleanup()
{
    program.reset();
    server.reset();
}

void FtpParallelTest::startServer(const PyFtpServer::Options& options)
{
    server = std::make_unique<PyFtpServer>(inProtectionRow(options));
    QVERIFY2(server->isRunning(), qPrintable(server->startError()));
    server->makeLayout();
    program = std::make_unique<FtpProgram>();
    program->followProtectionRow();
    program->makeFolders();
}

void FtpParallelTest::startProgram()
{
    QFETCH(bool, passive);
    program->settingsLines = passive ? "passive\r\n" : "";
    program->startFor(server->port(), PyFtpServer::User, PyFtpServer::Password);
}

void FtpParallelTest::serveFiles(int count)
{
    for (int i = 0; i < count; ++i)
        server->writeFile(Remote + nameOf(i), bytesOf(i));
}

void FtpParallelTest::placeFiles(bool download, int count)
{
    for (int i = 0; i < count; ++i) {
        if (download) {
            server->writeFile(Remote + nameOf(i), bytesOf(i));
            program->writeFile(Local + nameOf(i), "older copy");
        } else {
            program->writeFile(Local + nameOf(i), bytesOf(i));
            server->writeFile(Remote + nameOf(i), "older copy");
        }
    }
}

void FtpParallelTest::checkEveryFileWhole(int count, const QByteArray& oldBytes)
{
    for (int i = 0; i < count; ++i) {
        const QByteArray local = program->readFile(Local + nameOf(i));
        QVERIFY2(local == oldBytes || local == bytesOf(i), qPrintable(nameOf(i)));
    }
    for (const QString& name : QDir(program->path(QStringLiteral("\\zakazi"))).entryList(QDir::Files))
        QVERIFY2(!isOwnTemporaryName(name), qPrintable(name));
}

void FtpParallelTest::folderTransfersOverFourConnections_data()
{
    QTest::addColumn<bool>("passive");
    QTest::addColumn<bool>("download");
    for (const bool passive : {false, true}) {
        modeRow("download", passive) << true;
        modeRow("upload", passive) << false;
    }
}

void FtpParallelTest::folderTransfersOverFourConnections()
{
    QFETCH(bool, download);
    constexpr int Count = 24;
    // Slow enough that one connection could not take every file before the others are in.
    startServer(slowServer(10));
    placeFiles(download, Count);
    startProgram();

    QCOMPARE(program->press(download ? Download : Upload), std::optional<bool>(true));

    for (int i = 0; i < Count; ++i)
        QCOMPARE(download ? program->readFile(Local + nameOf(i)) : server->readFile(Remote + nameOf(i)), bytesOf(i));
    QCOMPARE(program->statusesOf(Label), asShownInRow(folderStatuses(download, Count)));
    QVERIFY2(program->dialogs.boxes.isEmpty(), qPrintable(program->dialogs.messageTexts().join(u'|')));
    QStringList wrong;
    QCOMPARE(checkedSessions(*server, QStringLiteral("/tevrin/zakazi"), wrong), 4);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    // The listing once, on the first connection; every file once, on one of them.
    QStringList lines = server->commands();
    lines.removeIf([](const QString& line) { return isProbeStep(line, QStringLiteral("/tevrin/zakazi")); });
    // The folder's listing, and the root's for the probe of the Cyrillic names.
    QCOMPARE(lines.count(QStringLiteral("NLST")), download ? 2 : 0);
    QCOMPARE(lines.count(QStringLiteral("MLSD")), download ? 1 : 0);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^MDTM "))).size(), download ? 0 : Count);
    lines.removeIf([](const QString& line) {
        return !line.startsWith(QStringLiteral("RETR ")) && !line.startsWith(QStringLiteral("STOR "));
    });
    QCOMPARE(lines.size(), Count);
    QFETCH(bool, passive);
    checkMode(*server, passive);
    QTRY_COMPARE(server->openSessions(), 0);
}

void FtpParallelTest::serverTakingOnlyTwo_data()
{
    QTest::addColumn<bool>("passive");
    QTest::addColumn<int>("mostSessions");
    QTest::addColumn<int>("mostLogins");
    for (const bool passive : {false, true}) {
        modeRow("421 greeting", passive) << 2 << 0;
        modeRow("530 after the login", passive) << 0 << 2;
    }
}

void FtpParallelTest::serverTakingOnlyTwo()
{
    QFETCH(int, mostSessions);
    QFETCH(int, mostLogins);
    constexpr int Count = 10;
    startServer(slowServer(5, mostSessions, mostLogins));
    serveFiles(Count);
    startProgram();

    QCOMPARE(program->press(Download), std::optional<bool>(true));

    for (int i = 0; i < Count; ++i)
        QCOMPARE(program->readFile(Local + nameOf(i)), bytesOf(i));
    QVERIFY2(program->dialogs.boxes.isEmpty(), qPrintable(program->dialogs.messageTexts().join(u'|')));
    QStringList wrong;
    QCOMPARE(checkedSessions(*server, QStringLiteral("/tevrin/zakazi"), wrong), 2);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QCOMPARE(server->sessions().size(), 4);
    QTRY_COMPARE(server->openSessions(), 0);

    // Remembered for the run: the next folder operation asks for two only.
    QCOMPARE(program->press(Upload), std::optional<bool>(true));
    QCOMPARE(server->sessions().size(), 6);
    QVERIFY(program->dialogs.boxes.isEmpty());
}

void FtpParallelTest::uploadChecksOnTheConnectionCarryingTheFile()
{
    constexpr int Count = 12;
    startServer(slowServer(10));
    serveFiles(Count);
    startProgram();
    QCOMPARE(program->press(Download), std::optional<bool>(true));
    // Another copy replaces two of the files this one has seen.
    server->writeFile(Remote + nameOf(3), "theirs");
    server->writeFile(Remote + nameOf(8), "theirs");
    for (int i = 0; i < Count; ++i)
        program->writeFile(Local + nameOf(i), "mine");
    const qsizetype before = server->sessions().size();

    program->dialogs.choiceAnswers.enqueue(3); // "Нет для всех"
    QCOMPARE(program->press(Upload), std::optional<bool>(true));

    QCOMPARE(program->dialogs.boxesOf(RecordingDialogs::Kind::Choice).size(), 1);
    for (int i = 0; i < Count; ++i)
        QCOMPARE(server->readFile(Remote + nameOf(i)), QByteArray(i == 3 || i == 8 ? "theirs" : "mine"));
    const QList<QStringList> sessions = server->sessions().mid(before);
    QCOMPARE(sessions.size(), 4);
    int checked = 0;
    for (const QStringList& session : sessions) {
        QStringList lines = session;
        lines.removeIf(isDataCommand);
        for (qsizetype at = 0; at < lines.size(); ++at) {
            if (!lines[at].startsWith(QStringLiteral("STOR ")))
                continue;
            // The server's copy was asked about on this connection, just before it is replaced.
            const QString name = lines[at].mid(5);
            QVERIFY2(at >= 2 && lines[at - 2] == QStringLiteral("MDTM ") + name
                         && lines[at - 1] == QStringLiteral("SIZE ") + name,
                qPrintable(session.join(u'|')));
            ++checked;
        }
    }
    QCOMPARE(checked, Count - 2);
    QTRY_COMPARE(server->openSessions(), 0);
}

void FtpParallelTest::fileRefusedInTheMiddle()
{
    constexpr int Count = 30;
    startServer(slowServer(5));
    serveFiles(Count);
    for (int i = 0; i < Count; ++i)
        program->writeFile(Local + nameOf(i), "older copy");
    // A folder where the list names a file: RETR is refused.
    QVERIFY(QFile::remove(server->path(Remote + nameOf(15))));
    server->makeFolder(Remote + nameOf(15));
    startProgram();

    QCOMPARE(program->press(Download), std::optional<bool>(false));

    QCOMPARE(program->errorTexts().size(), 1);
    QCOMPARE(program->dialogs.boxes.size(), 1);
    checkEveryFileWhole(Count, "older copy");
    QCOMPARE(program->readFile(Local + nameOf(15)), QByteArray("older copy"));
    // What arrived before the refusal stays arrived.
    QCOMPARE(program->readFile(Local + nameOf(0)), bytesOf(0));
    QTRY_COMPARE(server->openSessions(), 0);
}

void FtpParallelTest::connectionLostInTheMiddle_data()
{
    folderTransfersOverFourConnections_data();
}

// The server drops the connection that asks for one file: that file goes to another, and the
// operation completes over the three left.
void FtpParallelTest::connectionLostInTheMiddle()
{
    QFETCH(bool, download);
    constexpr int Count = 24;
    constexpr int Lost = 7;
    PyFtpServer::Options options = slowServer(10);
    options.dropOnFile = nameOf(Lost);
    startServer(options);
    placeFiles(download, Count);
    startProgram();

    const std::optional<bool> done = program->press(download ? Download : Upload);

    QVERIFY2(program->dialogs.boxes.isEmpty(), qPrintable(program->dialogs.messageTexts().join(u'|')));
    QCOMPARE(done, std::optional<bool>(true));
    for (int i = 0; i < Count; ++i)
        QCOMPARE(download ? program->readFile(Local + nameOf(i)) : server->readFile(Remote + nameOf(i)), bytesOf(i));
    checkEveryFileWhole(Count, "older copy");
    QCOMPARE(program->statusesOf(Label), asShownInRow(folderStatuses(download, Count)));
    // The lost file asked for twice: on the connection dropped at it, then whole on another.
    const QString asked = (download ? QStringLiteral("RETR ") : QStringLiteral("STOR ")) + nameOf(Lost);
    QStringList endings; // what each session that asked for it said from there on
    for (const QStringList& session : server->sessions())
        if (session.contains(asked))
            endings.append(session.mid(session.indexOf(asked)).join(u'|'));
    QCOMPARE(endings.size(), 2);
    QCOMPARE(endings.count(asked + QStringLiteral("|-")), 1);
    QTRY_COMPARE(server->openSessions(), 0);
}

void FtpParallelTest::lastConnectionLost_data()
{
    connectionLostInTheMiddle_data();
}

// Every connection that asks for the file is dropped, down to the last: one message, what
// arrived stays whole, the rest old, and no connection left.
void FtpParallelTest::lastConnectionLost()
{
    QFETCH(bool, download);
    constexpr int Count = 30;
    constexpr int Lost = 15;
    PyFtpServer::Options options = slowServer(5);
    options.dropOnFile = nameOf(Lost);
    options.dropTimes = 0;
    startServer(options);
    placeFiles(download, Count);
    startProgram();

    QCOMPARE(program->press(download ? Download : Upload), std::optional<bool>(false));

    QCOMPARE(program->dialogs.boxes.size(), 1);
    // Which the last connection notices first, its control connection closed or its passive data
    // connection refused, depends on the system's timing; both say what happened.
    const QStringList errors = program->errorTexts();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first() == QStringLiteral("Сервер FTP разорвал соединение.")
                 || errors.first().startsWith(QStringLiteral("Сервер FTP не принял соединение для данных:")),
        qPrintable(errors.first()));
    if (download) {
        checkEveryFileWhole(Count, "older copy");
        QCOMPARE(program->readFile(Local + nameOf(Lost)), QByteArray("older copy"));
    } else {
        for (int i = 0; i < Count; ++i) {
            const QByteArray stored = server->readFile(Remote + nameOf(i));
            QVERIFY2(stored == "older copy" || stored == bytesOf(i), qPrintable(nameOf(i)));
        }
        QCOMPARE(server->readFile(Remote + nameOf(Lost)), QByteArray("older copy"));
    }
    int asked = 0;
    for (const QStringList& session : server->sessions())
        asked += session.contains((download ? QStringLiteral("RETR ") : QStringLiteral("STOR ")) + nameOf(Lost));
    QCOMPARE(asked, 4);
    QTRY_COMPARE(server->openSessions(), 0);
}

void FtpParallelTest::cancelWithSeveralConnections()
{
    constexpr int Count = 60;
    startServer(slowServer(40));
    serveFiles(Count);
    for (int i = 0; i < Count; ++i)
        program->writeFile(Local + nameOf(i), "older copy");
    startProgram();
    QSignalSpy finished(program->exchange(), &FtpExchange::finished);
    auto* cancel = program->find<QLabel>(Label)->findChild<QToolButton*>(QStringLiteral("FtpCancelButton"));
    QVERIFY(cancel);

    program->click(Download);
    QTRY_VERIFY_WITH_TIMEOUT(program->statusesOf(Label).contains(FtpStatus::downloadingOf(12, Count)), 20000);
    cancel->click();
    QVERIFY(finished.count() == 1 || finished.wait(10000));

    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(program->dialogs.boxes.isEmpty());
    QCOMPARE(program->labelText(Label), FtpStatus::Cancelled);
    checkEveryFileWhole(Count, "older copy");
    int arrived = 0;
    for (int i = 0; i < Count; ++i)
        arrived += program->readFile(Local + nameOf(i)) == bytesOf(i);
    QVERIFY2(arrived >= 4 && arrived < Count, qPrintable(QString::number(arrived)));
    QTRY_COMPARE(server->openSessions(), 0);

    QCOMPARE(program->press(Download), std::optional<bool>(true));
    for (int i = 0; i < Count; ++i)
        QCOMPARE(program->readFile(Local + nameOf(i)), bytesOf(i));
}

TEVRIN_TEST_MAIN(FtpParallelTest)
#include "test_ftp_parallel.moc"

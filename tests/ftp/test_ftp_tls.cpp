/*
 * Presses the program's transfer buttons against FTP servers on this computer, with and without
 * TLS, and checks what the user is asked, what reaches the server and what ends up on disk. A test
 * starts its server first, because the program is started for that server's port, queues the
 * answers to the questions it expects, presses, and then compares files, recorded commands, status
 * texts and dialogs. Where the bytes on the wire matter, a relay stands between the two and keeps
 * the traffic for searching.
 */
#include "support/TestMain.h"

#include "FtpTesting.h"

#include "support/PyFtpServer.h"
#include "support/VsftpdServer.h"
#include "ui/StatusLabel.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

const QString Download = QStringLiteral("Button7");
const QString Upload = QStringLiteral("Button14");
const QString FolderDownload = QStringLiteral("Button50");
const QString Table = QStringLiteral("/tevrin/database/tableKP.txt");
const QString LocalTable = QStringLiteral("\\database\\tableKP.txt");
const QString Certificates = QStringLiteral("\\FTP-certificates.txt");
// The table's contents, distinctive enough that finding them in recorded traffic cannot be chance.
const QByteArray Secret = "SECRET-LEDGER-ROW 4711";

// A relay between the program and the server that keeps every byte either way, on the control
// port and on one data port; it listens on 127.0.0.2, the server on 127.0.0.1.
class RecordingRelay : public QObject {
public:
    // The data port has the same number on both addresses: the server announces it in its passive
    // reply, which the relay passes on unchanged, so the program will ask for exactly that number.
    // The control port is 0, letting the system choose; port() tells which it became.
    RecordingRelay(quint16 serverControlPort, quint16 dataPort) : m_dataPort(dataPort)
    {
        relay(m_control, serverControlPort, 0);
        relay(m_data, dataPort, dataPort);
    }
    quint16 port() const { return m_control.serverPort(); }
    // relay() ignores the result of listen(), so a port already taken shows up here and has to be
    // checked before use.
    bool isListening() const { return m_control.isListening() && m_data.isListening(); }
    // Both directions of both ports go into one buffer, in the order they were read.
    QByteArray recorded;

private:
    void relay(QTcpServer& listener, quint16 target, quint16 port)
    {
        listener.listen(QHostAddress(QStringLiteral("127.0.0.2")), port);
        connect(&listener, &QTcpServer::newConnection, this, [this, &listener, target] {
            // One newConnection signal may stand for several waiting connections, hence the loop.
            while (QTcpSocket* inner = listener.nextPendingConnection()) {
                // The listener owns inner and inner owns outer, so deleting inner releases the
                // pair.
                auto* outer = new QTcpSocket(inner);
                const auto pass = [this](QTcpSocket* from, QTcpSocket* to) {
                    if (!from->isOpen() || !to->isOpen())
                        return;
                    const QByteArray bytes = from->readAll();
                    recorded += bytes;
                    to->write(bytes);
                };
                // Bytes that arrive before the server side is connected stay in inner's buffer;
                // the connected handler below sends them on. Without that handler, a client that
                // speaks first and then waits would hang.
                connect(inner, &QTcpSocket::readyRead, outer, [=] {
                    if (outer->state() == QAbstractSocket::ConnectedState)
                        pass(inner, outer);
                });
                connect(outer, &QTcpSocket::connected, inner, [=] { pass(inner, outer); });
                connect(outer, &QTcpSocket::readyRead, inner, [=] { pass(outer, inner); });
                // Whatever is still unread is passed on before closing, or the tail of an upload
                // could be lost; disconnectFromHost() lets pending writes finish first.
                connect(inner, &QTcpSocket::disconnected, outer, [=] {
                    pass(inner, outer);
                    outer->disconnectFromHost();
                });
                connect(outer, &QTcpSocket::disconnected, inner, [=] {
                    pass(outer, inner);
                    inner->disconnectFromHost();
                    // Deferred, because this runs inside a signal of outer, which is destroyed
                    // together with inner.
                    inner->deleteLater();
                });
                outer->connectToHost(QHostAddress::LocalHost, target);
            }
        });
    }

    QTcpServer m_control;
    QTcpServer m_data;
    quint16 m_dataPort;
};

// Binding to port 0 makes the system pick an unused number. The probe closes on return, which is
// what lets the server and the relay bind that number afterwards.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Explicit TLS end to end: the certificate the user is asked about once, a server that cannot
// protect the connection, the bytes on the wire, and vsftpd's insistence on session reuse.
class FtpTlsTest : public QObject {
    Q_OBJECT
private slots:
    void firstCertificateIsAskedAboutOnceAndKept();
    void refusedCertificateSendsNothing();
    void changedCertificateIsRefused();
    void requiredEncryptionRefusesAServerWithout();
    // Qt Test calls the slot ending in _data first, then runs its namesake once for each row.
    void nothingReadableOnTheWire_data();
    void nothingReadableOnTheWire();
    void slowServerUnderTlsEndsByTheWaitLimit();
    void vsftpdWithSessionReuse_data();
    void vsftpdWithSessionReuse();

private:
    // Under "Только с шифрованием", no certificate trusted yet.
    std::unique_ptr<FtpProgram> startUntrusting(const PyFtpServer& server)
    {
        // Returns a started program whose first TLS connection must raise the certificate
        // question. The settings line is given before startFor(), so it holds from the first
        // connection.
        auto program = std::make_unique<FtpProgram>();
        program->settingsLines = "encryption required\r\n";
        program->startFor(server.port(), PyFtpServer::User, PyFtpServer::Password);
        return program;
    }
    // Certificates 0 and 1 have different fingerprints, which lets two servers pose as the same
    // one. The caller checks isRunning(), because QVERIFY2 returns without a value and cannot be
    // used in a function that returns one.
    static std::unique_ptr<PyFtpServer> tlsServer(int certificate = 0)
    {
        PyFtpServer::Options options;
        options.tls = true;
        options.certificate = certificate;
        auto server = std::make_unique<PyFtpServer>(options);
        server->makeLayout();
        server->writeFile(Table, Secret);
        return server;
    }
};

void FtpTlsTest::firstCertificateIsAskedAboutOnceAndKept()
{
    const auto server = tlsServer();
    QVERIFY2(server->isRunning(), qPrintable(server->startError()));
    auto program = startUntrusting(*server);
    // The question comes up during press(), so its answer has to be queued beforehand.
    program->dialogs.questionAnswers.enqueue(true);

    // press() gives true for a finished operation, false for one that failed, and no value when
    // nothing was started.
    QVERIFY2(program->press(Download) == std::optional<bool>(true),
        qPrintable(program->dialogs.messageTexts().join(u'|')));

    QCOMPARE(program->readFile(LocalTable), Secret);
    QCOMPARE(program->dialogs.boxes.size(), 1);
    QCOMPARE(program->dialogs.last().kind, RecordingDialogs::Kind::Question);
    QVERIFY2(program->dialogs.last().text.contains(PyFtpServer::fingerprint()), qPrintable(program->dialogs.last().text));
    QCOMPARE(program->readFile(Certificates),
        QByteArray("klan@127.0.0.1\t") + PyFtpServer::fingerprint().toLatin1() + "\r\n");
    // The inner parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(program->statusesOf(QStringLiteral("Label36")),
        (QStringList{FtpStatus::Connecting, FtpStatus::Protected, FtpStatus::Downloading, StatusTexts::Free}));

    // Silent from then on, in this run and the next.
    program->dialogs.boxes.clear();
    // No answer is queued any more and the boxes were cleared, so the count of 0 at the end covers
    // this upload as well as the download of the second run.
    QCOMPARE(program->press(Upload), std::optional<bool>(true));
    QVERIFY(QFile::remove(program->path(LocalTable))); // no table for the start to read
    program->start();
    program->attach(server->port());
    QVERIFY2(program->press(Download) == std::optional<bool>(true),
        qPrintable(program->dialogs.messageTexts().join(u'|')));
    QCOMPARE(program->dialogs.boxes.size(), 0);
}

void FtpTlsTest::refusedCertificateSendsNothing()
{
    const auto server = tlsServer();
    QVERIFY2(server->isRunning(), qPrintable(server->startError()));
    auto program = startUntrusting(*server);
    program->dialogs.questionAnswers.enqueue(false);

    QCOMPARE(program->press(Download), std::optional<bool>(false));

    // The recorded commands end at AUTH TLS: the refusal comes before USER and PASS, so neither
    // login nor password leaves the program.
    QCOMPARE(server->commands(), QStringList{QStringLiteral("AUTH TLS")});
    QVERIFY(!program->exists(Certificates));
    QCOMPARE(program->errorTexts().size(), 1);
    QVERIFY(program->readFile(LocalTable).isEmpty());
}

void FtpTlsTest::changedCertificateIsRefused()
{
    const auto first = tlsServer(0);
    QVERIFY2(first->isRunning(), qPrintable(first->startError()));
    auto program = startUntrusting(*first);
    program->dialogs.questionAnswers.enqueue(true);
    QCOMPARE(program->press(Download), std::optional<bool>(true));
    program->dialogs.boxes.clear();

    // Another server under the same name and login, as one put in the way would be.
    const auto other = tlsServer(1);
    QVERIFY2(other->isRunning(), qPrintable(other->startError()));
    // Host and login stay the same, so the entry kept for the first server applies to the second,
    // whose fingerprint does not match it.
    program->exchange()->setPort(other->port());
    program->dialogs.questionAnswers.enqueue(true); // would be wrong to ask at all

    QCOMPARE(program->press(Download), std::optional<bool>(false));

    QCOMPARE(other->commands(), QStringList{QStringLiteral("AUTH TLS")});
    // The single box is the warning, with the kept and the new fingerprint. Had the program asked
    // instead, the queued answer would have let the download through.
    QCOMPARE(program->dialogs.boxes.size(), 1);
    const QString warning = program->errorTexts().value(0);
    QVERIFY2(warning.contains(PyFtpServer::fingerprint(0)) && warning.contains(PyFtpServer::fingerprint(1)),
        qPrintable(warning));
    // The kept entry is neither replaced nor joined by a second one.
    QCOMPARE(program->readFile(Certificates),
        QByteArray("klan@127.0.0.1\t") + PyFtpServer::fingerprint(0).toLatin1() + "\r\n");
}

void FtpTlsTest::requiredEncryptionRefusesAServerWithout()
{
    PyFtpServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.makeLayout();
    auto program = startUntrusting(server);

    QCOMPARE(program->press(Download), std::optional<bool>(false));

    // The one question needed to learn it; neither the login nor the password went out.
    QCOMPARE(server.commands(), QStringList{QStringLiteral("AUTH TLS")});
    QCOMPARE(program->errorTexts().size(), 1);
    QVERIFY2(program->errorTexts().first().contains(QStringLiteral("«Только с шифрованием»")),
        qPrintable(program->errorTexts().first()));
}

void FtpTlsTest::nothingReadableOnTheWire_data()
{
    QTest::addColumn<bool>("tls");
    // The control row: it shows that the relay records and that the search finds the phrases.
    // Without it, the TLS row would also pass on an empty recording.
    QTest::newRow("in clear, as the relay sees it") << false;
    QTest::newRow("tls") << true;
}

void FtpTlsTest::nothingReadableOnTheWire()
{
    QFETCH(bool, tls);
    PyFtpServer::Options options;
    options.tls = tls;
    // Fixed in advance, since the relay must listen on the same number before the first transfer.
    options.passivePort = freePort();
    PyFtpServer server(options);
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.makeLayout();
    server.writeFile(Table, Secret);
    RecordingRelay relay(server.port(), options.passivePort);
    QVERIFY(relay.isListening());

    FtpProgram program;
    program.makeFolders();
    // Written by hand because the host is the relay's address. Passive mode is needed: in active
    // mode the server would open the data connection to the program itself, past the relay. The
    // password goes into the credential store below, not into this file.
    program.writeFile(QStringLiteral("\\FTP.txt"),
        QByteArray("127.0.0.2\r\nklan\r\n\r\npassive\r\n") + (tls ? "encryption required\r\n" : "encryption off\r\n"));
    // Trusted beforehand under the relay's address, so that no question interrupts the TLS row.
    program.writeFile(Certificates, "klan@127.0.0.2\t" + PyFtpServer::fingerprint().toLatin1() + "\r\n");
    program.credentials.secrets.insert(credentialKey(program.folder.path(), QStringLiteral("ftp-password")),
        PyFtpServer::Password);
    program.start();
    program.attach(relay.port());

    QCOMPARE(program.press(Download), std::optional<bool>(true));
    QCOMPARE(program.readFile(LocalTable), Secret);
    // Contains Secret, so the phrase crosses the wire in both directions.
    const QByteArray uploaded = "UPLOADED-" + Secret;
    program.writeFile(LocalTable, uploaded);
    QCOMPARE(program.press(Upload), std::optional<bool>(true));
    QCOMPARE(server.readFile(Table), uploaded);

    // Explicit TLS begins in clear, so the greeting is readable in both rows and proves that the
    // recording is not empty.
    QVERIFY(relay.recorded.contains("220 "));
    QCOMPARE(relay.recorded.contains(PyFtpServer::Password.toUtf8()), !tls);
    QCOMPARE(relay.recorded.contains(Secret), !tls);
    QCOMPARE(relay.recorded.contains("USER klan"), !tls);
}

// The wait limit holds over TLS as in clear: a server that answers too late ends the operation.
void FtpTlsTest::slowServerUnderTlsEndsByTheWaitLimit()
{
    PyFtpServer::Options options;
    options.tls = true;
    // Three times the wait limit of 500 ms set below, so the first late reply already exceeds it.
    options.replyDelayMs = 1500;
    PyFtpServer server(options);
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.makeLayout();
    FtpProgram program;
    program.tls = true;
    program.startFor(server.port(), PyFtpServer::User, PyFtpServer::Password);
    FtpLimits limits;
    limits.waitMs = 500;
    program.exchange()->setLimits(limits);

    QCOMPARE(program.press(Download), std::optional<bool>(false));

    QCOMPARE(program.labelText(QStringLiteral("Label36")), FtpStatus::NoAnswer);
    QCOMPARE(program.errorTexts().size(), 1);
}

void FtpTlsTest::vsftpdWithSessionReuse_data()
{
    QTest::addColumn<bool>("passive");
    // The data connection is opened by the server in active mode and by the program in passive
    // mode; the session has to be reused either way.
    QTest::newRow("active") << false;
    QTest::newRow("passive") << true;
}

void FtpTlsTest::vsftpdWithSessionReuse()
{
    QFETCH(bool, passive);
    VsftpdServer server;
    server.writeFile(Table, Secret);
    server.writeFile(QStringLiteral("/tevrin/zakazi/a.txt"), "order a");
    server.writeFile(QStringLiteral("/tevrin/zakazi/b.txt"), "order b");
    // A start that fails with a reason in unavailable() skips the test; one that fails without a
    // reason falls through to the port check and fails there with startError().
    if (!server.start() && !server.unavailable().isEmpty())
        QSKIP(qPrintable(server.unavailable()));
    QVERIFY2(server.port() != 0, qPrintable(server.startError()));
    FtpProgram program;
    program.tls = true;
    program.settingsLines = passive ? "passive\r\n" : "";
    program.startFor(server.port(), VsftpdServer::User, VsftpdServer::Password);

    QVERIFY2(program.press(Download) == std::optional<bool>(true), qPrintable(program.dialogs.messageTexts().join(u'|')));
    QCOMPARE(program.readFile(LocalTable), Secret);
    program.writeFile(LocalTable, "uploaded over TLS");
    QCOMPARE(program.press(Upload), std::optional<bool>(true));
    QCOMPARE(server.readFile(Table), QByteArray("uploaded over TLS"));
    // The folder needs several data connections in a row, for the listing and for each order, and
    // each must reuse the session.
    QCOMPARE(program.press(FolderDownload), std::optional<bool>(true));
    QCOMPARE(program.readFile(QStringLiteral("\\zakazi\\b.txt")), QByteArray("order b"));
    // Not even a certificate question is expected when program.tls is set, unlike after
    // startUntrusting().
    QVERIFY2(program.dialogs.boxes.isEmpty(), qPrintable(program.dialogs.messageTexts().join(u'|')));
}

// The class is declared in a .cpp with Q_OBJECT, so the moc output is included below, where the
// class is complete.
TEVRIN_TEST_MAIN(FtpTlsTest)
#include "test_ftp_tls.moc"

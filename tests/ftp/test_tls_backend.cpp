#include "support/TestMain.h"
#include "support/VsftpdServer.h"

#include <QRegularExpression>
#include <QSslSocket>

// The TLS layer under the program, on each platform it ships for: Qt's OpenSSL backend, whose
// sessions a second connection resumes, as FTP servers demand of every data connection.
class TlsBackendTest : public QObject {
    Q_OBJECT
private slots:
    void openSslBackendIsActive();
    void dataConnectionResumesTheControlSession_data();
    void dataConnectionResumesTheControlSession();
};

namespace {

const int Wait = 15000;

// One FTP command at a time over a control connection; the reply's last line.
QByteArray reply(QSslSocket& control)
{
    while (QTest::qWaitFor([&] { return control.canReadLine(); }, Wait)) {
        const QByteArray line = control.readLine().trimmed();
        if (line.size() >= 4 && line[3] == ' ')
            return line;
    }
    return "(no reply: " + control.errorString().toUtf8() + ")";
}

QByteArray command(QSslSocket& control, const QByteArray& line)
{
    control.write(line + "\r\n");
    return reply(control);
}

quint16 passivePort(const QByteArray& pasvReply)
{
    const QRegularExpressionMatch numbers =
        QRegularExpression(QStringLiteral(R"(\((\d+),(\d+),(\d+),(\d+),(\d+),(\d+)\))"))
            .match(QString::fromLatin1(pasvReply));
    return numbers.hasMatch() ? quint16(numbers.captured(5).toUInt() * 256 + numbers.captured(6).toUInt()) : 0;
}

} // namespace

void TlsBackendTest::openSslBackendIsActive()
{
    qInfo().noquote() << "TLS backend:" << QSslSocket::activeBackend()
                      << "| available:" << QSslSocket::availableBackends().join(QStringLiteral(", "))
                      << "| supportsSsl:" << QSslSocket::supportsSsl() << "|" << QSslSocket::sslLibraryVersionString();
    QCOMPARE(QSslSocket::activeBackend(), QStringLiteral("openssl"));
    QVERIFY(QSslSocket::supportsSsl());
    QVERIFY2(QSslSocket::sslLibraryVersionString().startsWith(QStringLiteral("OpenSSL 3.")),
        qPrintable(QSslSocket::sslLibraryVersionString()));
    QVERIFY(QSslSocket::isProtocolSupported(QSsl::TlsV1_3));
}

void TlsBackendTest::dataConnectionResumesTheControlSession_data()
{
    QTest::addColumn<QSsl::SslProtocol>("protocol");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("TLS 1.2 download, the control's session handed over") << QSsl::TlsV1_2 << false << true;
    QTest::newRow("TLS 1.3 download, the control's session handed over") << QSsl::TlsV1_3 << false << true;
    QTest::newRow("TLS 1.2 upload, the control's session handed over") << QSsl::TlsV1_2 << true << true;
    QTest::newRow("TLS 1.3 upload, the control's session handed over") << QSsl::TlsV1_3 << true << true;
    // The server really checks: without the session the data connection is refused.
    QTest::newRow("TLS 1.2 download, a session of its own") << QSsl::TlsV1_2 << false << false;
    QTest::newRow("TLS 1.3 download, a session of its own") << QSsl::TlsV1_3 << false << false;
}

void TlsBackendTest::dataConnectionResumesTheControlSession()
{
    QFETCH(QSsl::SslProtocol, protocol);
    QFETCH(bool, upload);
    QFETCH(bool, handedOver);
    VsftpdServer server;
    QByteArray content; // more than a few TLS records
    for (int i = 0; content.size() < 300000; ++i)
        content += QByteArray::number(i) + ' ';
    const QString remote = QStringLiteral("/tevrin/database/reused.bin");
    if (!upload)
        server.writeFile(remote, content);
    if (!server.start() && !server.unavailable().isEmpty())
        QSKIP(qPrintable(server.unavailable()));
    QVERIFY2(server.port() != 0, qPrintable(server.startError()));

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(protocol);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // self-signed: certificates are not what is tried here
    tls.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    QSslSocket control;
    control.setSslConfiguration(tls);
    control.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    QCOMPARE(reply(control).left(3), "220");
    QCOMPARE(command(control, "AUTH TLS").left(3), "234");
    control.startClientEncryption();
    QVERIFY2(QTest::qWaitFor([&] { return control.isEncrypted(); }, Wait), qPrintable(control.errorString()));
    QCOMPARE(control.sessionProtocol(), protocol);
    QCOMPARE(command(control, "USER " + VsftpdServer::User.toLatin1()).left(3), "331");
    QCOMPARE(command(control, "PASS " + VsftpdServer::Password.toLatin1()).left(3), "230");
    QCOMPARE(command(control, "PBSZ 0").left(3), "200");
    QCOMPARE(command(control, "PROT P").left(3), "200");
    QCOMPARE(command(control, "TYPE I").left(3), "200");
    const quint16 dataPort = passivePort(command(control, "PASV"));
    QVERIFY(dataPort != 0);

    QSslSocket data;
    data.setSslConfiguration(handedOver ? control.sslConfiguration() : tls);
    if (handedOver)
        QVERIFY(!data.sslConfiguration().sessionTicket().isEmpty());
    data.connectToHost(QStringLiteral("127.0.0.1"), dataPort);
    QVERIFY(QTest::qWaitFor([&] { return data.state() == QAbstractSocket::ConnectedState; }, Wait));
    QCOMPARE(command(control, (upload ? "STOR " : "RETR ") + remote.toLatin1()).left(3), "150");
    data.startClientEncryption();
    QByteArray received;
    QObject::connect(&data, &QSslSocket::readyRead, [&] { received += data.readAll(); });
    int tickets = 0;
    QObject::connect(&data, &QSslSocket::newSessionTicketReceived, [&] { ++tickets; });
    if (upload) {
        QVERIFY2(QTest::qWaitFor([&] { return data.isEncrypted(); }, Wait), qPrintable(data.errorString()));
        data.write(content);
        QVERIFY(QTest::qWaitFor([&] { return data.bytesToWrite() == 0 && data.encryptedBytesToWrite() == 0; }, Wait));
        // Under TLS 1.3 the server sends a session ticket after the handshake, often after the
        // whole file has gone: closing with it unread resets the connection, and the server
        // loses the end of the upload ("426 Failure reading network stream").
        if (protocol == QSsl::TlsV1_3)
            QVERIFY(QTest::qWaitFor([&] { return tickets > 0; }, Wait));
    } else {
        // The server ends its side once all is sent, or at once when it refuses the session; it
        // answers only once the client has closed too.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return received.size() >= content.size() || data.error() == QAbstractSocket::RemoteHostClosedError
                       || data.state() == QAbstractSocket::UnconnectedState;
            },
            Wait));
    }
    data.disconnectFromHost();
    QVERIFY(QTest::qWaitFor([&] { return data.state() == QAbstractSocket::UnconnectedState; }, Wait));
    const QByteArray result = reply(control);

    if (!handedOver) {
        QCOMPARE(result, "522 SSL connection failed: session reuse required");
        QVERIFY(received.isEmpty());
        return;
    }
    QCOMPARE(result.left(3), "226");
    const QByteArray transferred = upload ? server.readFile(remote) : received;
    QCOMPARE(transferred.size(), content.size());
    QVERIFY(transferred == content);
}

TEVRIN_TEST_MAIN(TlsBackendTest)
#include "test_tls_backend.moc"

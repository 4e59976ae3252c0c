#include "support/TestMain.h"

#include "FtpTesting.h"

#include "support/PyFtpServer.h"
#include "ui/StatusLabel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString Download = QStringLiteral("Button7");
const QString Upload = QStringLiteral("Button14");
const QString FolderDownload = QStringLiteral("Button50");
const QString Table = QStringLiteral("/tevrin/database/tableKP.txt");
const QString LocalTable = QStringLiteral("\\database\\tableKP.txt");
const QString Certificates = QStringLiteral("\\FTP-certificates.txt");
const QByteArray Secret = "SECRET-LEDGER-ROW 4711";

// A relay between the program and the server that keeps every byte either way, on the control
// port and on one data port; it listens on 127.0.0.2, the server on 127.0.0.1.
class RecordingRelay : public QObject {
public:
    RecordingRelay(quint16 serverControlPort, quint16 dataPort) : m_dataPort(dataPort)
    {
        relay(m_control, serverControlPort, 0);
        relay(m_data, dataPort, dataPort);
    }
    quint16 port() const { return m_control.serverPort(); }
    bool isListening() const { return m_control.isListening() && m_data.isListening(); }
    QByteArray recorded;

private:
    void relay(QTcpServer& listener, quint16 target, quint16 port)
    {
        listener.listen(QHostAddress(QStringLiteral("127.0.0.2")), port);
        connect(&listener, &QTcpServer::newConnection, this, [this, &listener, target] {
            while (QTcpSocket* inner = listener.nextPendingConnection()) {
                auto* outer = new QTcpSocket(inner);
                const auto pass = [this](QTcpSocket* from, QTcpSocket* to) {
                    if (!from->isOpen() || !to->isOpen())
                        return;
                    const QByteArray bytes = from->readAll();
                    recorded += bytes;
                    to->write(bytes);
                };
                connect(inner, &QTcpSocket::readyRead, outer, [=] {
                    if (outer->state() == QAbstractSocket::ConnectedState)
                        pass(inner, outer);
                });
                connect(outer, &QTcpSocket::connected, inner, [=] { pass(inner, outer); });
                connect(outer, &QTcpSocket::readyRead, inner, [=] { pass(outer, inner); });
                connect(inner, &QTcpSocket::disconnected, outer, [=] {
                    pass(inner, outer);
                    outer->disconnectFromHost();
                });
                connect(outer, &QTcpSocket::disconnected, inner, [=] {
                    pass(outer, inner);
                    inner->disconnectFromHost();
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

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// vsftpd with TLS required on both connections and session reuse on every data connection, for
// an anonymous account whose root is a temporary folder; started on a free port of loopback.
class Vsftpd {
public:
    Vsftpd()
    {
        if (!QFile::exists(program()))
            return;
        // Confined to its root (chroot), which the account may read but not write; its
        // folders it may write.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                          | QFile::ReadOther | QFile::ExeOther;
        const auto writable = open | QFile::WriteGroup | QFile::WriteOther;
        QDir().mkpath(m_work.filePath(QStringLiteral("empty")));
        for (const QString& folder : {QStringLiteral("/tevrin/database"), QStringLiteral("/tevrin/zakazi")}) {
            QDir().mkpath(root() + folder);
            QFile::setPermissions(root() + folder, writable);
        }
        QFile::setPermissions(root() + QStringLiteral("/tevrin"), writable);
        QFile::setPermissions(root(), open);
        QFile::setPermissions(m_work.path(), open);
        m_port = freePort();
        const QStringList lines{"listen=YES", "listen_ipv6=NO", "listen_address=127.0.0.1",
            "listen_port=" + QString::number(m_port), "background=NO",
            "secure_chroot_dir=" + m_work.filePath(QStringLiteral("empty")), "seccomp_sandbox=NO", "anonymous_enable=YES",
            "local_enable=NO", "no_anon_password=YES", "anon_root=" + root(), "write_enable=YES", "anon_upload_enable=YES",
            "anon_mkdir_write_enable=YES", "anon_other_write_enable=YES", "anon_world_readable_only=NO", "anon_umask=022",
            "connect_from_port_20=NO", "pasv_enable=YES", "port_enable=YES", "ssl_enable=YES", "allow_anon_ssl=YES",
            "force_anon_logins_ssl=YES", "force_anon_data_ssl=YES", "require_ssl_reuse=YES", "ssl_ciphers=HIGH",
            "rsa_cert_file=" + PyFtpServer::certificatePath(), "rsa_private_key_file=" + PyFtpServer::certificatePath(),
            "xferlog_enable=NO", "dirmessage_enable=NO"};
        QFile config(m_work.filePath(QStringLiteral("vsftpd.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(lines.join(u'\n').toUtf8() + '\n');
        config.close();
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(program(), {config.fileName()});
        if (!m_process.waitForStarted(10000))
            return;
        for (int i = 0; i < 100 && !m_ready; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            m_ready = probe.waitForConnected(100);
            if (!m_ready)
                QTest::qWait(50);
        }
    }
    ~Vsftpd()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    static QString program() { return QStringLiteral("/usr/sbin/vsftpd"); }
    bool isRunning() const { return m_ready; }
    quint16 port() const { return m_port; }
    QString root() const { return m_work.filePath(QStringLiteral("root")); }

private:
    QTemporaryDir m_work;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_ready = false;
};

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
    void nothingReadableOnTheWire_data();
    void nothingReadableOnTheWire();
    void slowServerUnderTlsEndsByTheWaitLimit();
    void vsftpdWithSessionReuse_data();
    void vsftpdWithSessionReuse();

private:
    // Under "Только с шифрованием", no certificate trusted yet.
    std::unique_ptr<FtpProgram> startUntrusting(const PyFtpServer& server)
    {
        auto program = std::make_unique<FtpProgram>();
        program->settingsLines = "encryption required\r\n";
        program->startFor(server.port(), PyFtpServer::User, PyFtpServer::Password);
        return program;
    }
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
    program->dialogs.questionAnswers.enqueue(true);

    QVERIFY2(program->press(Download) == std::optional<bool>(true),
        qPrintable(program->dialogs.messageTexts().join(u'|')));

    QCOMPARE(program->readFile(LocalTable), Secret);
    QCOMPARE(program->dialogs.boxes.size(), 1);
    QCOMPARE(program->dialogs.last().kind, RecordingDialogs::Kind::Question);
    QVERIFY2(program->dialogs.last().text.contains(PyFtpServer::fingerprint()), qPrintable(program->dialogs.last().text));
    QCOMPARE(program->readFile(Certificates),
        QByteArray("klan@127.0.0.1\t") + PyFtpServer::fingerprint().toLatin1() + "\r\n");
    QCOMPARE(program->statusesOf(QStringLiteral("Label36")),
        (QStringList{FtpStatus::Connecting, FtpStatus::Protected, FtpStatus::Downloading, StatusTexts::Free}));

    // Silent from then on, in this run and the next.
    program->dialogs.boxes.clear();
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
    program->exchange()->setPort(other->port());
    program->dialogs.questionAnswers.enqueue(true); // would be wrong to ask at all

    QCOMPARE(program->press(Download), std::optional<bool>(false));

    QCOMPARE(other->commands(), QStringList{QStringLiteral("AUTH TLS")});
    QCOMPARE(program->dialogs.boxes.size(), 1);
    const QString warning = program->errorTexts().value(0);
    QVERIFY2(warning.contains(PyFtpServer::fingerprint(0)) && warning.contains(PyFtpServer::fingerprint(1)),
        qPrintable(warning));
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
    QTest::newRow("in clear, as the relay sees it") << false;
    QTest::newRow("tls") << true;
}

void FtpTlsTest::nothingReadableOnTheWire()
{
    QFETCH(bool, tls);
    PyFtpServer::Options options;
    options.tls = tls;
    options.passivePort = freePort();
    PyFtpServer server(options);
    QVERIFY2(server.isRunning(), qPrintable(server.startError()));
    server.makeLayout();
    server.writeFile(Table, Secret);
    RecordingRelay relay(server.port(), options.passivePort);
    QVERIFY(relay.isListening());

    FtpProgram program;
    program.makeFolders();
    program.writeFile(QStringLiteral("\\FTP.txt"),
        QByteArray("127.0.0.2\r\nklan\r\n\r\npassive\r\n") + (tls ? "encryption required\r\n" : "encryption off\r\n"));
    program.writeFile(Certificates, "klan@127.0.0.2\t" + PyFtpServer::fingerprint().toLatin1() + "\r\n");
    program.credentials.secrets.insert(credentialKey(program.folder.path(), QStringLiteral("ftp-password")),
        PyFtpServer::Password);
    program.start();
    program.attach(relay.port());

    QCOMPARE(program.press(Download), std::optional<bool>(true));
    QCOMPARE(program.readFile(LocalTable), Secret);
    const QByteArray uploaded = "UPLOADED-" + Secret;
    program.writeFile(LocalTable, uploaded);
    QCOMPARE(program.press(Upload), std::optional<bool>(true));
    QCOMPARE(server.readFile(Table), uploaded);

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
    QTest::newRow("active") << false;
    QTest::newRow("passive") << true;
}

void FtpTlsTest::vsftpdWithSessionReuse()
{
    QFETCH(bool, passive);
    if (!QFile::exists(Vsftpd::program()))
        QSKIP("vsftpd is not installed (/usr/sbin/vsftpd); ./test installs it.");
#ifdef Q_OS_UNIX
    if (geteuid() != 0)
        QSKIP("vsftpd confines its test account to a folder only when started as root.");
#endif
    Vsftpd server;
    QVERIFY2(server.isRunning(), "vsftpd did not start");
    const auto serverFile = [&](const QString& remote) { return server.root() + remote; };
    QFile table(serverFile(Table));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(Secret);
    table.close();
    // The account replaces it.
    table.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                         | QFile::WriteOther);
    for (const char* name : {"a.txt", "b.txt"}) {
        QFile order(serverFile(QStringLiteral("/tevrin/zakazi/") + QString::fromLatin1(name)));
        QVERIFY(order.open(QIODevice::WriteOnly));
        order.write(QByteArray("order ") + name);
    }
    FtpProgram program;
    program.tls = true;
    program.settingsLines = passive ? "passive\r\n" : "";
    program.startFor(server.port(), QStringLiteral("anonymous"), QStringLiteral("tevrin@"));

    QVERIFY2(program.press(Download) == std::optional<bool>(true), qPrintable(program.dialogs.messageTexts().join(u'|')));
    QCOMPARE(program.readFile(LocalTable), Secret);
    program.writeFile(LocalTable, "uploaded over TLS");
    QCOMPARE(program.press(Upload), std::optional<bool>(true));
    QFile uploaded(serverFile(Table));
    QVERIFY(uploaded.open(QIODevice::ReadOnly));
    QCOMPARE(uploaded.readAll(), QByteArray("uploaded over TLS"));
    QCOMPARE(program.press(FolderDownload), std::optional<bool>(true));
    QCOMPARE(program.readFile(QStringLiteral("\\zakazi\\b.txt")), QByteArray("order b.txt"));
    QVERIFY2(program.dialogs.boxes.isEmpty(), qPrintable(program.dialogs.messageTexts().join(u'|')));
}

TEVRIN_TEST_MAIN(FtpTlsTest)
#include "test_ftp_tls.moc"

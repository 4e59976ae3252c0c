#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>

class QIODevice;
class QTcpServer;
class QSslSocket;
class QTcpSocket;

// One data connection, active (we listen, the server connects to us) or passive (we connect to
// the server). It either receives everything the server sends until it closes, or sends our
// bytes once allowed and closes. Protected, it is a TLS client in either mode, resuming the
// control connection's session.
class FtpDataConnection : public QObject {
    Q_OBJECT
public:
    // Receives into `sink`, which must stay open while the connection lives. More than
    // `byteLimit` bytes end it with `limitText`.
    static FtpDataConnection* receiving(QIODevice* sink, qint64 byteLimit, QString limitText, QObject* parent);
    static FtpDataConnection* sending(QByteArray bytes, QObject* parent);
    ~FtpDataConnection() override;

    // TLS with the control connection's configuration (and so its session); the server must
    // show the control connection's certificate. Before listen() or connectTo().
    void protect(const QSslConfiguration& configuration, const QString& peerName, const QSslCertificate& certificate);

    // Active: listens on a free port of `localAddress`; only `serverAddress` may connect.
    // False with errorText() when no port can be opened.
    bool listen(const QHostAddress& localAddress, const QHostAddress& serverAddress);
    QString errorText() const { return m_error; }
    // The argument of "PORT": h1,h2,h3,h4,p1,p2.
    QByteArray portArgument() const;

    // Passive: connects to the port the server opened.
    void connectTo(const QHostAddress& address, quint16 port);

    // Drops the connection at once; nothing more reaches the sink.
    void stop();

    // The server's go-ahead (its reply to the transfer command): TLS and the first byte sent
    // wait for it.
    void serverReady();

    bool isOpen() const { return m_open; }
    qint64 bytesMoved() const { return m_moved; }
    bool isFinished() const { return m_finished; }

signals:
    void opened();
    void progressed(); // bytes arrived or left
    void done();       // everything received or sent, the connection closed
    // `lost`: the connection itself was refused or broke, rather than what came over it refused.
    void failed(const QString& text, bool lost);

private:
    FtpDataConnection(QIODevice* sink, QByteArray bytes, QObject* parent);
    void accept();
    void adopt(QTcpSocket* socket);
    void secure(QSslSocket* socket);
    void startTlsIfReady();
    void onEncrypted();
    void onOpened();
    void finishReceiving();
    void startSendingIfReady();
    void closeWhenSent();
    void readAvailable();
    void onDisconnected();
    void onError(int error);

    QTcpServer* m_listener = nullptr;
    QPointer<QTcpSocket> m_socket;
    QHostAddress m_serverAddress;
    QIODevice* m_sink = nullptr;
    bool m_receiving;
    QByteArray m_bytes;
    qint64 m_byteLimit = -1;
    QString m_limitText;
    qint64 m_moved = 0;
    bool m_open = false;
    bool m_sendAllowed = false;
    bool m_sendStarted = false;
    bool m_finished = false;
    QString m_error;
    bool m_protected = false;
    bool m_reached = false; // the TCP connection is up
    bool m_tlsStarted = false;
    bool m_ticketArrived = false;
    bool m_closeWanted = false; // all sent, the close waits for the session ticket
    QSslConfiguration m_tls;
    QString m_peerName;
    QSslCertificate m_certificate;
};

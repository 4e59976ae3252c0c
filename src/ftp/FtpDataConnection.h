#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

class QIODevice;
class QTcpServer;
class QTcpSocket;

// One active-mode data connection: we listen, the server connects to us. It either receives
// everything the server sends until it closes, or sends our bytes once allowed and closes.
class FtpDataConnection : public QObject {
    Q_OBJECT
public:
    // Receives into `sink`, which must stay open while the connection lives.
    static FtpDataConnection* receiving(QIODevice* sink, QObject* parent);
    static FtpDataConnection* sending(QByteArray bytes, QObject* parent);
    ~FtpDataConnection() override;

    // Listens on a free port of `localAddress`; only `serverAddress` may connect.
    // False with errorText() when no port can be opened.
    bool listen(const QHostAddress& localAddress, const QHostAddress& serverAddress);
    QString errorText() const { return m_error; }

    // The argument of "PORT": h1,h2,h3,h4,p1,p2.
    QByteArray portArgument() const;

    // Drops the connection at once; nothing more reaches the sink.
    void stop();

    // Sending waits for the server's go-ahead (its preliminary reply) before the first byte.
    void allowSending();

signals:
    void done();                      // everything received or sent, the connection closed
    void failed(const QString& text);

private:
    FtpDataConnection(QIODevice* sink, QByteArray bytes, QObject* parent);
    void accept();
    void startSendingIfReady();
    void readAvailable();
    void onDisconnected();

    QTcpServer* m_listener = nullptr;
    QPointer<QTcpSocket> m_socket;
    QHostAddress m_serverAddress;
    QIODevice* m_sink = nullptr;
    bool m_receiving;
    QByteArray m_bytes;
    bool m_sendAllowed = false;
    bool m_sendStarted = false;
    bool m_finished = false;
    QString m_error;
};

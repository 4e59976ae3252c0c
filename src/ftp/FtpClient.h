#pragma once

#include "ftp/FtpReply.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class FtpDataConnection;
class QIODevice;
class QTcpSocket;

// Where and as whom the client logs in.
struct FtpLogin {
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
};

// The outcome of one request: success, or the text to show; a name list carries its names.
struct FtpResult {
    bool ok = true;
    QString error;
    QStringList names;

    static FtpResult failure(const QString& text) { return {false, text, {}}; }
};

// A small client of the file transfer protocol, driven by the event loop: each request
// returns at once and calls its `done` exactly once, later. One request at a time;
// transfers use active data connections in image type.
class FtpClient : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const FtpResult&)>;

    static constexpr int ConnectTimeLimitMs = 120 * 1000;

    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;

    // TCP connection over IPv4, greeting, USER, PASS when asked for, TYPE I, SYST.
    void connectAndLogin(const FtpLogin& login, Done done);
    void changeFolder(const QString& path, Done done);
    void makeFolder(const QString& name, Done done);
    void deleteFile(const QString& name, Done done);
    // NLST of the current folder: one name per line, in the server's order.
    void listNames(Done done);
    // RETR into `sink`, which the caller keeps open and commits or drops afterwards.
    void download(const QString& name, QIODevice* sink, Done done);
    // STOR of the given bytes.
    void upload(const QString& name, const QByteArray& bytes, Done done);
    // Drops the connection without a closing command; a pending request is forgotten.
    void close();

    bool isConnected() const;

private:
    using ReplyHandler = std::function<void(const FtpReply&)>;

    bool begin(Done done);
    void sendCommand(const QString& verb, const QString& argument, ReplyHandler handler);
    void simpleCommand(const QString& verb, const QString& argument, Done done);
    ReplyHandler expectPositive(std::function<void()> next);
    void startTransfer(const QString& verb, const QString& argument, FtpDataConnection* data);
    void onTransferReply(const FtpReply& reply);
    void finishTransferIfDone();

    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onConnectTimeout();

    void succeed(const FtpResult& result = FtpResult());
    void fail(const QString& text);
    void deliver(Done done, const FtpResult& result);
    void dropData();
    void dropSocket();

    QPointer<QTcpSocket> m_socket;
    QTimer m_connectTimer;
    FtpReplyReader m_reader;
    FtpLogin m_login;
    Done m_done;
    ReplyHandler m_onReply;
    QString m_lostText; // why the connection went away while no request waited

    QPointer<FtpDataConnection> m_data;
    QByteArray m_listing;
    bool m_listingWanted = false;
    bool m_transferReplied = false;
    bool m_transferDataDone = false;
};

// Names that would break the command line cannot be sent.
bool isSafeFtpArgument(const QString& argument);

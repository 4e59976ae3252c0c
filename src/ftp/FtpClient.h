#pragma once

#include "ftp/FtpLimits.h"
#include "ftp/FtpReply.h"
#include "ftp/FtpSettings.h"
#include "ftp/FtpTls.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class FtpDataConnection;
class FtpFactListing;
class QIODevice;
class QSslSocket;
class QTcpSocket;

// Where and as whom the client logs in.
struct FtpLogin {
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
    bool passive = false; // EPSV/PASV from the start instead of PORT
    FtpEncryption encryption = FtpEncryption::Off;
    // Asked about the server's certificate before anything is sent over TLS; without it only
    // a certificate the system vouches for is accepted.
    CertificateJudge judgeCertificate;
};

// What the server says of one of its files ("MDTM", "SIZE"); unknown when it would not say.
struct ServerFileState {
    QString modified; // "YYYYMMDDHHMMSS", whole seconds, as MDTM and MLSD both give it
    qint64 size = -1;

    bool isKnown() const { return !modified.isEmpty() && size >= 0; }
    bool operator==(const ServerFileState&) const = default;
};

// The outcome of one request: success, or the text to show; a name list carries its names.
struct FtpResult {
    bool ok = true;
    QString error;
    QStringList names;
    bool silence = false; // the server stopped answering within the wait limit
    bool lost = false;    // the connection broke or the server closed it (421); another may go on
    ServerFileState fileState;
    // A folder's files by name, when the server lists them with their facts ("MLSD").
    std::optional<QHash<QString, ServerFileState>> folderStates;

    static FtpResult failure(const QString& text, bool silence = false, bool lost = false)
    {
        return {false, text, {}, silence, lost, {}, {}};
    }
};

// A small client of the file transfer protocol, driven by the event loop: each request
// returns at once and calls its `done` exactly once, later. One request at a time;
// transfers in image type, over active data connections unless the login asks for passive
// ones or the server cannot make an active one. Every wait and every amount taken from the
// server is bounded by the limits.
class FtpClient : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const FtpResult&)>;

    static constexpr int ConnectTimeLimitMs = 120 * 1000;

    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;

    void setLimits(const FtpLimits& limits) { m_limits = limits; }
    const FtpLimits& limits() const { return m_limits; }

    // TCP connection over IPv4, greeting, USER, PASS when asked for, TYPE I, SYST. Unless the
    // login turns encryption off, "AUTH TLS" goes before USER, and once the server takes it
    // "PBSZ 0" and "PROT P" follow the login: every data connection is then protected as well.
    void connectAndLogin(const FtpLogin& login, Done done);
    void changeFolder(const QString& path, Done done);
    void makeFolder(const QString& name, Done done);
    void deleteFile(const QString& name, Done done);
    // NLST of the current folder: one name per line, in the server's order, without "." and "..".
    // A folder just entered that the server calls empty (450, 550) gives no names.
    void listNames(Done done);
    // RETR into `sink`, which the caller keeps open and commits or drops afterwards.
    void download(const QString& name, QIODevice* sink, Done done);
    // STOR of the given bytes.
    void upload(const QString& name, const QByteArray& bytes, Done done);
    // MDTM, or SIZE, of a file in the current folder, into the result's fileState. They only
    // ask: a refusal, a missing file or an answer that cannot be read leaves it unknown, never
    // a failure. A question does not hold the client: the next request may follow at once, and
    // the answers come in the order asked, this one's before the next request's.
    void askModified(const QString& name, Done done);
    void askSize(const QString& name, Done done);
    // MLSD of the current folder, into folderStates; nothing there when the server refuses it.
    void listFileStates(Done done);
    // Drops the connection without a closing command; a pending request is forgotten.
    void close();

    bool isConnected() const;
    // Passive data connections, by the login or since active ones proved impossible.
    bool isPassive() const { return m_passive; }
    // The connection and its data connections travel under TLS.
    bool isProtected() const { return m_protected; }

signals:
    // An active data connection could not be made, so passive ones serve from now on.
    void passiveLearned();
    // Passive data connections were refused and an active one served instead.
    void activeLearned();

private:
    using ReplyHandler = std::function<void(const FtpReply&)>;

    // A command sent whose final reply has not come yet.
    struct Awaited {
        QString verb;         // empty for the greeting
        ReplyHandler handler; // empty: the reply is taken and nothing more
        Done question;        // a question's own callback, told when the connection goes first
    };

    bool begin(Done done);
    // The loss that ended the connection, or that there is none.
    QString whyNotConnected() const;
    bool isIdle() const { return !m_done && m_awaited.isEmpty(); }
    void sendCommand(const QString& verb, const QString& argument, ReplyHandler handler);
    void writeCommand(const QString& verb, const QString& argument, Awaited awaited);
    // The data command (PORT, EPSV, PASV), with the transfer command behind it when the server
    // took this data command before.
    void sendDataCommand(const QString& verb, const QString& argument, std::function<void(const FtpReply&)> taken,
        std::function<void(const FtpReply&)> refused);
    void simpleCommand(const QString& verb, const QString& argument, Done done);
    ReplyHandler expectPositive(std::function<void()> next);
    void askValue(const QString& verb, const QString& name, std::function<void(FtpResult&, const QString&)> take,
        Done done);
    void startListing(const QString& verb, bool states);
    using DataMaker = std::function<FtpDataConnection*()>;
    void startTransfer(const QString& verb, const QString& argument, DataMaker makeData);
    void renewData();
    void onDataDone();
    void onDataProgress();
    bool dataUnused() const;
    void activeRefused(const FtpReply& refusal);
    void passiveRefused(const FtpReply& refusal);
    QString noDataConnectionText(const FtpReply& refusal) const;
    QString tooManyNamesText() const;
    void openActive();
    void openPassive();
    void askPasv();
    void sendTransferCommand();
    void learnPassive();
    void onTransferReply(const FtpReply& reply);
    void finishTransferIfDone();

    void askForTls();
    void secure();
    void judgeCertificate();
    void sendUser();
    void afterLogin();
    QSslSocket* secureSocket() const;

    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onConnectTimeout();
    void watch();
    void onSilence();
    QString silenceText() const;

    void succeed(const FtpResult& result = FtpResult());
    void fail(const QString& text, bool silence = false, bool lost = false);
    void failAndDrop(const QString& text, bool silence = false, bool lost = false);
    void failByReply(const FtpReply& reply);
    void deliver(Done done, const FtpResult& result);
    void dropData();
    void dropSocket();
    // Every question still waiting learns that it will get no answer.
    void abandonQuestions(const QString& text, bool silence);

    QPointer<QTcpSocket> m_socket;
    QTimer m_connectTimer;
    QTimer m_silenceTimer;
    FtpLimits m_limits;
    FtpReplyReader m_reader;
    FtpLogin m_login;
    Done m_done;
    // Commands that need no answer before the next go together; their replies come in order.
    QList<Awaited> m_awaited;
    QString m_lostText;         // why the connection went away while no request waited
    bool m_folderKnown = false; // the login folder, or one that CWD has just entered
    bool m_passive = false;
    bool m_epsvRefused = false;
    // The server took this connection's EPSV or PASV before, so the transfer command goes
    // along with the next one instead of waiting for its answer.
    bool m_dataCommandTaken = false;

    bool m_activeFailed = false;       // on this connection: PORT refused, or the server could not reach us
    bool m_passiveFailed = false;      // on this connection: EPSV and PASV refused
    bool m_activeAfterPassive = false; // active is being tried as passive was refused

    bool m_securing = false; // the TLS handshake of the control connection is under way
    bool m_judging = false;  // the server's certificate is being decided on
    bool m_protected = false;
    QList<QSslError> m_certificateDoubts;
    // The control connection's, which every data connection must show. Held only once there
    // is one: even an empty certificate loads the TLS library, which the start need not wait for.
    std::optional<QSslCertificate> m_certificate;

    QPointer<FtpDataConnection> m_data;
    DataMaker m_makeData;           // a new data connection for each attempt at the transfer
    bool m_dataClosedEarly = false; // the attempt's data connection ended before the transfer was asked for
    QPointer<FtpFactListing> m_facts;
    QString m_transferVerb;
    QString m_transferArgument;
    QByteArray m_listing;
    bool m_listingWanted = false;
    bool m_statesWanted = false; // the listing is MLSD's
    bool m_transferSent = false; // the server has come to the transfer command
    bool m_transferReplied = false;
    bool m_transferDataDone = false;
};

// Names that would break the command line cannot be sent.
bool isSafeFtpArgument(const QString& argument);

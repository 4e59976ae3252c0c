#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A tiny FTP server for tests of the exact dialogue: it answers from a script and records every
// command line. By default it logs anyone in, serves `files` by RETR and `listing` by NLST,
// keeps what STOR sends in `stored`, and opens the data connection to the address of PORT, or
// takes it on the port that EPSV or PASV announced. It can also misbehave as servers do.
class ScriptedFtpServer : public QObject {
    Q_OBJECT
public:
    explicit ScriptedFtpServer(QObject* parent = nullptr);
    ~ScriptedFtpServer() override;

    quint16 port() const { return m_listener.serverPort(); }

    QByteArray greeting = "220 Scripted FTP ready\r\n";
    // It serves one session at a time: a connection made while one is open gets this and is closed.
    QByteArray busyGreeting = "421 Too many connections, only one allowed\r\n";
    int refusedSessions = 0;
    // Raw reply bytes for a command word ("CWD", "RETR", ...), replacing the default answer.
    QHash<QString, QByteArray> replies;
    // The same, for the first such command only.
    QHash<QString, QByteArray> firstReplies;
    QHash<QString, QByteArray> files;
    QByteArray listing;
    QHash<QString, QByteArray> stored;

    // The reply after a RETR whose data connection closed cleanly.
    QByteArray retrFinalReply = "226 Transfer complete\r\n";
    // During RETR: send this many bytes of the file, then drop both connections.
    qsizetype dropRetrAfter = -1;

    // How RETR's data connection behaves.
    enum class Data {
        Whole,       // the file, then close
        NeverOpened, // "150", but no connection
        Silent,      // connected, nothing sent, never closed
        StallAfter,  // `stallAfter` bytes, then silence with the connection open
        Trickle,     // `trickleBytes` every `trickleMs`, then close as usual
        Endless,     // the file again and again
    };
    Data retrData = Data::Whole;
    qsizetype stallAfter = 0;
    qsizetype trickleBytes = 100;
    int trickleMs = 50;
    // When set, NLST sends these bytes again and again.
    QByteArray endlessListing;
    // When set, this line is sent again and again after the command `endlessAfter` (the
    // greeting when empty) instead of its answer.
    QByteArray endlessLine;
    QString endlessAfter;
    // Every PORT: the server connects to the client's data port, closes at once, then refuses
    // PORT with 425, as some servers do that test the address they are given.
    bool portConnectsThenRefuses = false;
    // When set, MLSD sends these bytes (otherwise it is not implemented).
    QByteArray factListing;
    // The address PASV names (the server's own by default).
    QByteArray pasvAddress = "127,0,0,1";
    // The first command with this word, or this whole line, waits for release() before it is answered.
    QString holdWord;
    void release();

    QStringList commands;          // every command line, decoded from code page 1251
    QList<QByteArray> rawCommands; // the same lines as bytes
    int sessions = 0;
    int closedSessions = 0;

signals:
    void commandReceived(const QString& line);
    void held();

private:
    void accept();
    void begin(QTcpSocket* socket);
    void readCommands();
    void answer(const QByteArray& line);
    void sendData(const QByteArray& bytes, const QByteArray& finalReply, qsizetype dropAfter, Data mode);
    void receiveData(const QString& name);
    void send(const QByteArray& bytes);
    void withDataSocket(std::function<void(QTcpSocket*)> ready);
    void listenPassive();
    static void pump(QTcpSocket* socket, const QByteArray& chunk);

    QTcpServer m_listener;
    QPointer<QTcpSocket> m_control;
    QByteArray m_buffer;
    QHostAddress m_dataAddress;
    quint16 m_dataPort = 0;
    QTcpServer m_passiveListener;
    bool m_passive = false;
    QByteArray m_heldLine;
    bool m_holding = false;
    bool m_holdUsed = false;
};

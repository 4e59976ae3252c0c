#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Ends a test server's process: it stops on a file in its work folder (wine cannot end a Unix
// program it started), killed only if it does not within a few seconds.
void stopServerProcess(QProcess& process, const QString& workFolder);

// A real FTP server for tests: Debian's pyftpdlib under /usr/bin/python3 on 127.0.0.1 and a
// free port, one account whose login folder is a temporary root, active mode allowed, file
// names in code page 1251 on the wire, TLS when asked for. Every command it receives is recorded.
class PyFtpServer {
public:
    static inline const QString User = QStringLiteral("klan");
    static inline const QString Password = QStringLiteral("pa ss-1");

    // Ways real servers and their networks differ.
    struct Options {
        bool refusePort = false; // "PORT" refused, as when the server cannot reach the client
        bool refuseEpsv = false; // only "PASV" for passive mode
        QString pasvAddress;     // the address PASV announces instead of its own
        int replyDelayMs = 0;    // the greeting and every reply that late, as across the internet
        int mostSessions = 0;    // more connections get "421" as their greeting; 0: no limit
        int mostLogins = 0;      // more sessions logged in at once get "530" for PASS; 0: no limit
        // A session that asks for this file (RETR or STOR) is dropped at once, unanswered, as
        // by a server or a network that loses it; the first `dropTimes` such sessions, or
        // every one when 0.
        QString dropOnFile;
        int dropTimes = 1;
        // Names taken and listed as UTF-8, as stock pyftpdlib and many Windows servers do: a
        // name in code page 1251 is stored with replacement characters.
        bool namesAsUtf8 = false;
        // Explicit TLS required on the control connection and on every data connection, with
        // certificate `certificate` (see certificatePath).
        bool tls = false;
        int certificate = 0;
        quint16 passivePort = 0; // the one port passive data connections use; 0: any
    };

    // A self-signed certificate for 127.0.0.1 with its key, made once per run for each number.
    static QString certificatePath(int which = 0);
    static QString fingerprint(int which = 0); // as the program shows it
    // The Linux name of a test's path, for a server there; the path itself but under wine.
    static QString unixPath(const QString& path);

    explicit PyFtpServer(const Options& options);
    PyFtpServer() : PyFtpServer(Options{}) {}
    ~PyFtpServer();
    PyFtpServer(const PyFtpServer&) = delete;
    PyFtpServer& operator=(const PyFtpServer&) = delete;

    bool isRunning() const { return m_port != 0; }
    QString startError() const { return m_error; }
    quint16 port() const { return m_port; }

    // Paths inside the account, such as "/tevrin/database/tableKP.txt".
    QString path(const QString& remote) const;
    void writeFile(const QString& remote, const QByteArray& bytes) const; // makes the folders
    QByteArray readFile(const QString& remote) const;
    bool exists(const QString& remote) const;
    void makeFolder(const QString& remote) const;
    void makeLayout() const; // "/tevrin" with its four folders
    QStringList entries(const QString& remote) const;

    // Every session so far: "+" when it was accepted, its command lines, "-" once it closed.
    QList<QStringList> sessions() const;
    int openSessions() const;

    // Every command line received so far, in order, and forgetting them.
    QStringList commands();
    void clearCommands();

    QString root() const; // the login folder on disk

private:
    QString logPath() const;
    void readLog();
    static QString unescape(const QByteArray& escaped);

    QTemporaryDir m_work;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    qint64 m_logRead = 0;
    QStringList m_commands;
};

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// vsftpd as clan servers run it, on the Linux side (under wine as well): explicit TLS required
// for the login and on every data connection, which must resume the control connection's
// session (require_ssl_reuse), and an anonymous account (any password) confined to a temporary
// login folder holding "/tevrin/database" and "/tevrin/zakazi". A small Python keeper starts it
// on a free port of 127.0.0.1 and stops it when asked, since wine cannot end a Unix program.
class VsftpdServer {
public:
    static inline const QString User = QStringLiteral("anonymous");
    static inline const QString Password = QStringLiteral("tevrin@");

    VsftpdServer();
    ~VsftpdServer();
    VsftpdServer(const VsftpdServer&) = delete;
    VsftpdServer& operator=(const VsftpdServer&) = delete;

    // The account may replace and add to whatever is made in the login folder, before start()
    // or after; the login folder itself it may not write, as vsftpd insists.
    QString root() const;
    void makeFolder(const QString& remote) const;
    void writeFile(const QString& remote, const QByteArray& bytes) const; // makes the folders
    QByteArray readFile(const QString& remote) const;
    static QString certificatePath(); // the server's certificate with its key, PEM

    // False with unavailable() when vsftpd cannot run here (not installed, not root), or with
    // startError() when it did not start.
    bool start();
    QString unavailable() const { return m_unavailable; }
    QString startError() const { return m_error; }
    quint16 port() const { return m_port; }

private:
    QTemporaryDir m_work;
    QProcess m_keeper;
    quint16 m_port = 0;
    QString m_unavailable;
    QString m_error;
};

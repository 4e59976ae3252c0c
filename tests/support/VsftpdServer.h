#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// vsftpd for tests, on the Linux side (under wine as well): explicit TLS required on the control
// connection and on every data connection, which must resume the control connection's session
// (require_ssl_reuse), and an anonymous account confined to a temporary root holding
// "/tevrin/database" and "/tevrin/zakazi". A small Python keeper starts it on a free port of
// 127.0.0.1 and stops it when asked, since wine cannot end a Unix program.
class VsftpdServer {
public:
    static inline const QString User = QStringLiteral("anonymous");

    VsftpdServer();
    ~VsftpdServer();
    VsftpdServer(const VsftpdServer&) = delete;
    VsftpdServer& operator=(const VsftpdServer&) = delete;

    // Files written before start() may be replaced by the account.
    void writeFile(const QString& remote, const QByteArray& bytes) const;
    QByteArray readFile(const QString& remote) const;

    // False with unavailable() when vsftpd cannot run here (not installed, not root), or with
    // startError() when it did not start.
    bool start();
    QString unavailable() const { return m_unavailable; }
    QString startError() const { return m_error; }
    quint16 port() const { return m_port; }

private:
    QString root() const;

    QTemporaryDir m_work;
    QProcess m_keeper;
    quint16 m_port = 0;
    QString m_unavailable;
    QString m_error;
};

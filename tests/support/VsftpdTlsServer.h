#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// vsftpd as clan servers run it, on 127.0.0.1: explicit TLS required for the login and for every
// data connection, each data connection resuming its control connection's TLS session, a
// self-signed certificate (tests/support/vsftpd-tls). On Linux each fixture starts its own.
// Under wine, where a test cannot end a Unix program, scripts/windows/test starts one for the
// whole test program and names it in TEVRIN_VSFTPD_TLS_PORT and TEVRIN_VSFTPD_TLS_FOLDER: each
// fixture then empties its login folder, and fixtures alive at once share the one server.
class VsftpdTlsServer {
public:
    static inline const QString User = QStringLiteral("anonymous");
    static inline const QString Password = QStringLiteral("klan");

    VsftpdTlsServer();
    ~VsftpdTlsServer();
    VsftpdTlsServer(const VsftpdTlsServer&) = delete;
    VsftpdTlsServer& operator=(const VsftpdTlsServer&) = delete;

    bool isRunning() const { return m_port != 0; }
    QString startError() const { return m_error; }
    quint16 port() const { return m_port; }

    QString root() const;                      // the login folder on disk
    QString certificatePath() const;           // the server's certificate, PEM
    QString path(const QString& remote) const; // "/tevrin/database" inside the login folder
    // The server may write in what is made inside the login folder, not in that folder itself.
    void makeFolder(const QString& remote) const;
    void writeFile(const QString& remote, const QByteArray& bytes) const; // makes the folders
    QByteArray readFile(const QString& remote) const;

private:
    void startHere();
    void useShared(const QByteArray& port, const QString& folder);

    QTemporaryDir m_work;
    QString m_folder;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

/*
 * Gives a test a vsftpd with TLS, either one already running that the environment names or one
 * started here through a bash script. Success in either way sets m_folder and m_port, and failure
 * leaves the port 0 and a reason in m_error. The file methods act directly on the disk under
 * m_folder.
 */
#include "support/VsftpdTlsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

VsftpdTlsServer::VsftpdTlsServer()
{
    const QByteArray sharedPort = qgetenv("TEVRIN_VSFTPD_TLS_PORT");
    if (!sharedPort.isEmpty())
        useShared(sharedPort, qEnvironmentVariable("TEVRIN_VSFTPD_TLS_FOLDER"));
    else
        startHere();
}

void VsftpdTlsServer::useShared(const QByteArray& port, const QString& folder)
{
    m_folder = QDir::fromNativeSeparators(folder);
    QDir login(root());
    if (!login.exists()) {
        m_error = QStringLiteral("TEVRIN_VSFTPD_TLS_FOLDER names no server folder: ") + folder;
        return;
    }
    // A shared server keeps its files from one test to the next, so the login folder is emptied
    // but itself kept. Whatever the variable names loses everything under its "root".
    for (const QFileInfo& entry : login.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    m_port = quint16(port.toUInt());
    // Text that is no number also converts to 0 and counts as a failed start.
    if (m_port == 0)
        m_error = QStringLiteral("scripts/windows/test could not start vsftpd: see its log in wine-results");
}

void VsftpdTlsServer::startHere()
{
#ifdef Q_OS_WIN
    m_error = QStringLiteral("vsftpd runs on Linux: run this test through scripts/windows/test, which starts it");
#else
    m_folder = m_work.path();
    m_process.setProgram(QStringLiteral("/bin/bash"));
    m_process.setArguments({QStringLiteral(TEVRIN_TEST_DATA_DIR "/support/vsftpd-tls"), m_folder});
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start();
    const QDeadlineTimer deadline(20000);
    QFile portFile(m_work.filePath(QStringLiteral("port")));
    // The file `port` ends the wait with success; a script that exits ends it early, before the 20
    // seconds are over.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        if (portFile.open(QIODevice::ReadOnly)) {
            m_port = quint16(portFile.readAll().trimmed().toUInt());
            return;
        }
        m_process.waitForFinished(50);
    }
    m_error = QStringLiteral("vsftpd did not start: ") + m_process.errorString();
#endif
}

VsftpdTlsServer::~VsftpdTlsServer()
{
    // True for a shared server as well: no process was started here, so it is left running.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The existence of `stop` is the request to end, its content being empty. kill() follows only
    // after five seconds without an exit.
    QFile stop(m_work.filePath(QStringLiteral("stop")));
    stop.open(QIODevice::WriteOnly);
    stop.close();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString VsftpdTlsServer::root() const
{
    return m_folder + QStringLiteral("/root");
}

QString VsftpdTlsServer::certificatePath() const
{
    // Lies beside "root", not in it, so it is not among the files of the login folder.
    return m_folder + QStringLiteral("/cert.pem");
}

QString VsftpdTlsServer::path(const QString& remote) const
{
    return root() + remote;
}

void VsftpdTlsServer::makeFolder(const QString& remote) const
{
    QDir().mkpath(path(remote));
}

void VsftpdTlsServer::writeFile(const QString& remote, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(path(remote)).absolutePath());
    QFile file(path(remote));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write server file %s", qPrintable(path(remote)));
}

QByteArray VsftpdTlsServer::readFile(const QString& remote) const
{
    QFile file(path(remote));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

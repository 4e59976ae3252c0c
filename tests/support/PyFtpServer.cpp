#include "support/PyFtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The server: prints "PORT n" once it listens and appends every command line to a log file
// (a file, not the pipe, so a test that never reads it cannot stall the server).
const char* const ServerScript = R"PY(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, log_path = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
refuse_port, refuse_epsv, pasv_address = sys.argv[5] == '1', sys.argv[6] == '1', sys.argv[7]
logging.basicConfig(level=logging.CRITICAL)
log = open(log_path, 'a', encoding='utf-8')

class Handler(FTPHandler):
    def decode(self, raw):
        return raw.decode('cp1251')

    def pre_process_command(self, line, cmd, arg):
        log.write(line.encode('unicode_escape').decode('ascii') + '\n')
        log.flush()
        return FTPHandler.pre_process_command(self, line, cmd, arg)

    def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
        if cmd == 'NLST' and isinstance(data, bytes):
            data = data.decode('utf8').encode('cp1251')
        return FTPHandler.push_dtp_data(self, data, isproducer, file, cmd)

    def ftp_PORT(self, line):
        if refuse_port:
            return self.respond('500 Active mode is not allowed here.')
        return FTPHandler.ftp_PORT(self, line)

    def ftp_EPSV(self, line):
        if refuse_epsv:
            return self.respond('502 EPSV not implemented.')
        return FTPHandler.ftp_EPSV(self, line)

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmwMT')
Handler.authorizer = authorizer
Handler.permit_foreign_addresses = False
if pasv_address:
    Handler.masquerade_address = pasv_address
server = FTPServer(('127.0.0.1', 0), Handler)
sys.stdout.write('PORT %d\n' % server.socket.getsockname()[1])
sys.stdout.flush()
server.serve_forever(timeout=0.2)
)PY";

} // namespace

PyFtpServer::PyFtpServer(const Options& options)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({QStringLiteral("-u"), QStringLiteral("-c"), QString::fromUtf8(ServerScript), root(),
                            User, Password, logPath(), flag(options.refusePort), flag(options.refuseEpsv),
                            options.pasvAddress});
    QDir().mkpath(root());
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(m_work.filePath(QStringLiteral("stderr.log")));
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_port == 0) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        m_output += m_process.readAllStandardOutput();
        const qsizetype end = m_output.indexOf('\n');
        if (end > 0 && m_output.startsWith("PORT ")) {
            m_port = quint16(m_output.mid(5, end - 5).trimmed().toUInt());
            m_output.remove(0, end + 1);
        }
    }
    if (m_port == 0) {
        QFile errors(m_work.filePath(QStringLiteral("stderr.log")));
        m_error = errors.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errors.readAll()) : m_process.errorString();
    }
}

PyFtpServer::~PyFtpServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString PyFtpServer::root() const
{
    return m_work.filePath(QStringLiteral("root"));
}

QString PyFtpServer::logPath() const
{
    return m_work.filePath(QStringLiteral("commands.log"));
}

QString PyFtpServer::path(const QString& remote) const
{
    return root() + remote;
}

void PyFtpServer::writeFile(const QString& remote, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(path(remote)).absolutePath());
    QFile file(path(remote));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write server file %s", qPrintable(path(remote)));
    file.write(bytes);
}

QByteArray PyFtpServer::readFile(const QString& remote) const
{
    QFile file(path(remote));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool PyFtpServer::exists(const QString& remote) const
{
    return QFileInfo::exists(path(remote));
}

void PyFtpServer::makeFolder(const QString& remote) const
{
    QDir().mkpath(path(remote));
}

void PyFtpServer::makeLayout() const
{
    for (const char* folder : {"database", "nalogi", "soklan", "zakazi"})
        makeFolder(QStringLiteral("/tevrin/") + QString::fromLatin1(folder));
}

QStringList PyFtpServer::entries(const QString& remote) const
{
    QStringList names = QDir(path(remote)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

QStringList PyFtpServer::commands()
{
    readLog();
    return m_commands;
}

void PyFtpServer::clearCommands()
{
    readLog();
    m_commands.clear();
}

void PyFtpServer::readLog()
{
    // The server logs each command before it answers, so what it answered is in the file.
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return;
    log.seek(m_logRead);
    const QByteArray bytes = log.readAll();
    const qsizetype complete = bytes.lastIndexOf('\n') + 1;
    m_logRead += complete;
    for (const QByteArray& line : bytes.left(complete).split('\n')) {
        if (!line.isEmpty())
            m_commands.append(unescape(line));
    }
}

// The log holds each line in Python's unicode_escape form, so every line is plain ASCII.
QString PyFtpServer::unescape(const QByteArray& escaped)
{
    QString text;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\' && i + 1 < escaped.size()) {
            const char kind = escaped[i + 1];
            const int digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
            if (digits > 0 && i + 1 + digits < escaped.size()) {
                text += QChar(char32_t(escaped.mid(i + 2, digits).toUInt(nullptr, 16)));
                i += 1 + digits;
                continue;
            }
            if (kind == '\\') {
                text += u'\\';
                ++i;
                continue;
            }
        }
        text += QChar(uchar(escaped[i]));
    }
    return text;
}

#include "support/PyFtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The server: prints "PORT n" once it listens, then "CMD line" for every command.
const char* const ServerScript = R"PY(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password = sys.argv[1], sys.argv[2], sys.argv[3]
logging.basicConfig(level=logging.CRITICAL)

class Handler(FTPHandler):
    def decode(self, raw):
        return raw.decode('cp1251')

    def pre_process_command(self, line, cmd, arg):
        sys.stdout.write('CMD ' + line.encode('unicode_escape').decode('ascii') + '\n')
        sys.stdout.flush()
        return FTPHandler.pre_process_command(self, line, cmd, arg)

    def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
        if cmd == 'NLST' and isinstance(data, bytes):
            data = data.decode('utf8').encode('cp1251')
        return FTPHandler.push_dtp_data(self, data, isproducer, file, cmd)

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmwMT')
Handler.authorizer = authorizer
Handler.permit_foreign_addresses = False
server = FTPServer(('127.0.0.1', 0), Handler)
sys.stdout.write('PORT %d\n' % server.socket.getsockname()[1])
sys.stdout.flush()
server.serve_forever(timeout=0.2)
)PY";

} // namespace

PyFtpServer::PyFtpServer()
{
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({QStringLiteral("-u"), QStringLiteral("-c"), QString::fromUtf8(ServerScript),
                            m_root.path(), User, Password});
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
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
    if (m_port == 0)
        m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
}

PyFtpServer::~PyFtpServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString PyFtpServer::path(const QString& remote) const
{
    return m_root.path() + remote;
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
    readOutput();
    return m_commands;
}

void PyFtpServer::clearCommands()
{
    readOutput();
    m_commands.clear();
}

void PyFtpServer::readOutput()
{
    // The server writes each line before it answers, so what it answered is in the pipe.
    while (m_process.waitForReadyRead(30))
        m_output += m_process.readAllStandardOutput();
    m_output += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_output.indexOf('\n')) >= 0) {
        const QByteArray line = m_output.left(end);
        m_output.remove(0, end + 1);
        if (line.startsWith("CMD ")) {
            // unicode_escape on the way out; back to text here
            QString text;
            const QByteArray escaped = line.mid(4);
            for (qsizetype i = 0; i < escaped.size(); ++i) {
                if (escaped[i] == '\\' && i + 1 < escaped.size()) {
                    const char kind = escaped[i + 1];
                    const int digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
                    if (digits > 0 && i + 1 + digits < escaped.size()) {
                        text += QChar(char16_t(escaped.mid(i + 2, digits).toUInt(nullptr, 16)));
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
            m_commands.append(text);
        }
    }
}

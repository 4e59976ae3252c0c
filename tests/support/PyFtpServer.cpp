#include "support/PyFtpServer.h"

#include "ftp/FtpTls.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSslCertificate>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The server: writes its port to a file once it listens, appends every command line to a log
// file and stops when the stop file appears, its folder goes or the test that started it dies
// (a crashed test would otherwise leave it holding the test runner's output). Files, not pipes: wine hands
// no pipe to a Unix program, and a test that never reads the log cannot stall the server.
const char* const ServerScript = R"PY(
import collections, itertools, logging, os, socket, sys, time
root, user, password, work = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
sys.stderr = open(os.path.join(work, 'stderr.log'), 'a', encoding='utf-8')

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import ActiveDTP, FTPHandler
from pyftpdlib.servers import FTPServer

refuse_port, refuse_epsv, pasv_address = sys.argv[5] == '1', sys.argv[6] == '1', sys.argv[7]
delay, max_sessions, max_logins = int(sys.argv[8]) / 1000.0, int(sys.argv[9]), int(sys.argv[10])
drop_file, drop_times = sys.argv[11], int(sys.argv[12])
names_as_utf8 = sys.argv[13] == '1'
certificate = sys.argv[14]
passive_port = int(sys.argv[15])
if certificate:
    from pyftpdlib.handlers import TLS_FTPHandler as Base
else:
    Base = FTPHandler
logging.basicConfig(level=logging.CRITICAL)
log = open(os.path.join(work, 'commands.log'), 'a', encoding='utf-8')
session_log = open(os.path.join(work, 'sessions.log'), 'a', encoding='utf-8')
session_ids = itertools.count(1)

def escaped(line):
    return line.encode('unicode_escape').decode('ascii')

# Names in listings the way the program's servers send them; each chunk holds whole lines.
class Cp1251Lines:
    def __init__(self, producer):
        self.producer = producer

    def more(self):
        return self.producer.more().decode('utf8').encode('cp1251')

# Every session is logged: "<id> +" when it is accepted, "<id> <command>" for each command as it
# is answered, "<id> -" when it closes. With a delay, the greeting and every answer come that
# late, as from a server across the internet; commands that arrive together wait together.
class Handler(Base):
    logged_in = 0
    dropped = 0

    def __init__(self, *args, **kwargs):
        self.session = next(session_ids)
        self.counted_login = False
        self.session_closed = False
        self.waiting = collections.deque()
        session_log.write('%d +\n' % self.session)
        session_log.flush()
        Base.__init__(self, *args, **kwargs)

    def decode(self, raw):
        if names_as_utf8:
            return Base.decode(self, raw)
        return raw.decode('cp1251')

    def handle(self):
        if delay > 0:
            return self.ioloop.call_later(delay, self.greet)
        Base.handle(self)

    def greet(self):
        if not self.session_closed:
            Base.handle(self)

    def pre_process_command(self, line, cmd, arg):
        if delay <= 0:
            return self.process(line, cmd, arg)
        self.waiting.append((time.monotonic() + delay, line, cmd, arg))
        if len(self.waiting) == 1:
            self.ioloop.call_later(delay, self.drain)

    def drain(self):
        while self.waiting and self.waiting[0][0] <= time.monotonic() + 0.0005:
            _, line, cmd, arg = self.waiting.popleft()
            if self.session_closed:
                return
            self.process(line, cmd, arg)
        if self.waiting:
            self.ioloop.call_later(max(0.0, self.waiting[0][0] - time.monotonic()), self.drain)

    def process(self, line, cmd, arg):
        log.write(escaped(line) + '\n')
        log.flush()
        session_log.write('%d %s\n' % (self.session, escaped(line)))
        session_log.flush()
        if drop_file and cmd in ('RETR', 'STOR') and arg == drop_file and (drop_times == 0 or Handler.dropped < drop_times):
            Handler.dropped += 1
            # As a network that loses it: the session ends the way every other one does.
            return getattr(self.socket, 'sock_shutdown', self.socket.shutdown)(socket.SHUT_RDWR)
        return Base.pre_process_command(self, line, cmd, arg)

    def ftp_PASS(self, line):
        if max_logins and not self.authenticated and Handler.logged_in >= max_logins:
            return self.respond('530 Too many users logged in, try again later.')
        Base.ftp_PASS(self, line)
        if self.authenticated and not self.counted_login:
            self.counted_login = True
            Handler.logged_in += 1

    def close(self):
        if not self.session_closed:
            self.session_closed = True
            if self.counted_login:
                Handler.logged_in -= 1
            session_log.write('%d -\n' % self.session)
            session_log.flush()
        Base.close(self)

    def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
        if names_as_utf8:
            pass
        elif cmd == 'NLST' and isinstance(data, bytes):
            data = data.decode('utf8').encode('cp1251')
        elif cmd == 'MLSD' and isproducer:
            data = Cp1251Lines(data)
        return Base.push_dtp_data(self, data, isproducer, file, cmd)

    def ftp_PORT(self, line):
        if refuse_port:
            return self.respond('500 Active mode is not allowed here.')
        return Base.ftp_PORT(self, line)

    def ftp_EPSV(self, line):
        if refuse_epsv:
            return self.respond('502 EPSV not implemented.')
        return Base.ftp_EPSV(self, line)

# pyftpdlib 1.5.7 keeps a connector's descriptor number once it has handed its socket to the
# transfer; closing the connector at the session's next PORT then unregisters whatever socket
# holds that number by then, and another session's data connection never opens.
class HandingOverConnector(ActiveDTP):
    def handle_connect(self):
        ActiveDTP.handle_connect(self)
        self._fileno = None
        self.socket = None

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmwMT')
Handler.authorizer = authorizer
Handler.permit_foreign_addresses = False
Handler.active_dtp = HandingOverConnector
if certificate:
    Handler.certfile = certificate
    Handler.tls_control_required = True
    Handler.tls_data_required = True
if pasv_address:
    Handler.masquerade_address = pasv_address
if passive_port:
    Handler.passive_ports = [passive_port]
server = FTPServer(('127.0.0.1', 0), Handler)
server.max_cons_per_ip = max_sessions
port = os.path.join(work, 'port')
with open(port + '.part', 'w') as f:
    f.write('%d\n' % server.socket.getsockname()[1])
os.replace(port + '.part', port)
stop = os.path.join(work, 'stop')
wait = 0.2
parent = os.getppid()
while not os.path.exists(stop) and os.path.isdir(root) and os.getppid() == parent:
    soonest = server.ioloop.loop(wait, blocking=False)
    wait = 0.2 if soonest is None else min(0.2, max(0.0, soonest))
server.close_all()
)PY";

// The paths the server is given. Under wine it runs on the Linux side (wine starts a Unix
// program from a Windows one), so it is told the Unix names of the test's folders.
QString serverPath(const QString& path)
{
#ifdef Q_OS_WIN
    using ToUnix = char*(CDECL*)(LPCWSTR);
    // Wine's kernel32 exports this function and the one of Windows itself does not, so the lookup
    // also tells the two apart. It is made once and kept for later calls. The step through void*
    // avoids the compiler's warning about casting between unlike function types.
    static const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // On real Windows Python runs as a Windows program too, so the path is already right for it.
    if (!toUnix)
        return path;
    // The function takes a full Windows path with backslashes, while Qt keeps paths with forward
    // slashes.
    char* converted = toUnix(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()));
    if (!converted)
        return path;
    const QString unixPath = QString::fromUtf8(converted);
    // The returned string comes from the process heap and belongs to the caller, so it is given
    // back with HeapFree, after the QString has taken its own copy.
    HeapFree(GetProcessHeap(), 0, converted);
    return unixPath;
#else
    return path;
#endif
}

// A self-signed certificate with its key, in one PEM file, for "127.0.0.1".
const char* const CertificateScript = R"PY(
import os, sys
from OpenSSL import crypto
key = crypto.PKey()
key.generate_key(crypto.TYPE_RSA, 2048)
cert = crypto.X509()
cert.get_subject().CN = 'tevrin test server ' + sys.argv[2]
cert.set_serial_number(int(sys.argv[2]) + 1000)
cert.gmtime_adj_notBefore(-3600)
cert.gmtime_adj_notAfter(30 * 24 * 3600)
cert.set_issuer(cert.get_subject())
cert.set_pubkey(key)
cert.sign(key, 'sha256')
with open(sys.argv[1] + '.part', 'wb') as f:
    f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key) + crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
os.replace(sys.argv[1] + '.part', sys.argv[1])
)PY";

} // namespace

QString PyFtpServer::unixPath(const QString& path)
{
    return serverPath(path);
}

QString PyFtpServer::certificatePath(int which)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("server%1.pem").arg(which));
    if (QFileInfo::exists(path))
        return path;
    const QString script = folder.filePath(QStringLiteral("certificate.py"));
    QFile scriptFile(script);
    if (!scriptFile.exists() && (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(CertificateScript) < 0))
        qFatal("cannot write %s", qPrintable(script));
    scriptFile.close();
    // Under wine the Unix program's end is not seen: the certificate's arrival is what is awaited.
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("/usr/bin/python3"), {serverPath(script), serverPath(path), QString::number(which)});
    const QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    if (!QFileInfo::exists(path))
        qFatal("cannot make the test certificate %s", qPrintable(path));
    python.waitForFinished(10000);
    return path;
}

QString PyFtpServer::fingerprint(int which)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath(which));
    return certificates.isEmpty() ? QString() : FtpTls::fingerprintOf(certificates.first());
}

PyFtpServer::PyFtpServer(const Options& options)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString script = m_work.filePath(QStringLiteral("server.py"));
    QFile scriptFile(script);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(ServerScript) < 0) {
        m_error = scriptFile.errorString();
        return;
    }
    scriptFile.close();
    QDir().mkpath(root());
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({QStringLiteral("-u"), serverPath(script), serverPath(root()), User, Password,
        serverPath(m_work.path()), flag(options.refusePort), flag(options.refuseEpsv), options.pasvAddress,
        QString::number(options.replyDelayMs), QString::number(options.mostSessions), QString::number(options.mostLogins),
        options.dropOnFile, QString::number(options.dropTimes), flag(options.namesAsUtf8),
        options.tls ? serverPath(certificatePath(options.certificate)) : QString(), QString::number(options.passivePort)});
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    const QDeadlineTimer deadline(20000);
    QFile portFile(m_work.filePath(QStringLiteral("port")));
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (portFile.open(QIODevice::ReadOnly)) {
            m_port = quint16(portFile.readAll().trimmed().toUInt());
            break;
        }
        m_process.waitForFinished(50);
    }
    if (m_port == 0) {
        QFile errors(m_work.filePath(QStringLiteral("stderr.log")));
        m_error = errors.open(QIODevice::ReadOnly) ? QString::fromUtf8(errors.readAll()) : m_process.errorString();
    }
}

void stopServerProcess(QProcess& process, const QString& workFolder)
{
    // Wine cannot end a Unix program it started, so the server is asked to stop.
    QFile stop(workFolder + QStringLiteral("/stop"));
    stop.open(QIODevice::WriteOnly);
    stop.close();
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

PyFtpServer::~PyFtpServer()
{
    stopServerProcess(m_process, m_work.path());
}

QString PyFtpServer::root() const
{
    return m_work.filePath(QStringLiteral("root"));
}

QString PyFtpServer::logPath() const
{
    return m_work.filePath(QStringLiteral("commands.log"));
}

// The two parts are simply joined, so the remote path must begin with a slash: "/a.txt" gives
// "root/a.txt", while "a.txt" would give "roota.txt" beside the login folder.
QString PyFtpServer::path(const QString& remote) const
{
    return root() + remote;
}

// An existing file is replaced. A file that cannot be opened ends the whole test program, since a
// test without its prepared data would fail later for a misleading reason.
void PyFtpServer::writeFile(const QString& remote, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(path(remote)).absolutePath());
    QFile file(path(remote));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write server file %s", qPrintable(path(remote)));
    file.write(bytes);
}

// A missing file and an empty one both give an empty array; exists() tells them apart.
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
    // mkpath creates the parent as well, so the first round also makes "/tevrin" itself.
    for (const char* folder : {"database", "nalogi", "soklan", "zakazi"})
        makeFolder(QStringLiteral("/tevrin/") + QString::fromLatin1(folder));
}

// Includes files, folders and hidden entries, sorted by QString's own comparison so that the
// result does not depend on the file system or locale. A folder that does not exist gives an empty
// list.
QStringList PyFtpServer::entries(const QString& remote) const
{
    QStringList names = QDir(path(remote)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

QList<QStringList> PyFtpServer::sessions() const
{
    QFile log(m_work.filePath(QStringLiteral("sessions.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QMap<int, QStringList> byId;
    const QByteArray bytes = log.readAll();
    // The server may be in the middle of a write, so everything after the last newline is left for
    // a later call. Splitting leaves an empty piece after that newline; it has no space and is
    // skipped below.
    for (const QByteArray& line : bytes.left(bytes.lastIndexOf('\n') + 1).split('\n')) {
        const qsizetype space = line.indexOf(' ');
        // The number before the first space is the session, the rest its entry: "3 USER klan" adds
        // "USER klan" to session 3. Entries of sessions that overlap in time are sorted apart this
        // way.
        if (space > 0)
            byId[line.left(space).toInt()].append(unescape(line.mid(space + 1)));
    }
    // QMap hands out its values by ascending key, and the script numbers sessions from 1 as they
    // come, so the list is in order of acceptance.
    return byId.values();
}

// The count is as fresh as the log: a session stops counting once the server has noticed the close
// and written its "-", which can be a little after the client hung up.
int PyFtpServer::openSessions() const
{
    int open = 0;
    for (const QStringList& session : sessions())
        open += session.contains(QStringLiteral("+")) && !session.contains(QStringLiteral("-"));
    return open;
}

QStringList PyFtpServer::commands()
{
    readLog();
    return m_commands;
}

void PyFtpServer::clearCommands()
{
    // Lines already in the file but not yet read must be taken in first; otherwise the next
    // commands() would return them as new.
    readLog();
    m_commands.clear();
}

void PyFtpServer::readLog()
{
    // The server logs each command before it answers, so what it answered is in the file.
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return;
    // Continues at the byte where the previous call stopped, so each line enters m_commands once,
    // also after clearCommands().
    log.seek(m_logRead);
    const QByteArray bytes = log.readAll();
    const qsizetype complete = bytes.lastIndexOf('\n') + 1;
    // Moves past whole lines only. If "PWD\nTY" was read, complete is 4, "PWD" is taken, and the
    // next call starts again at "TY" when the rest of it may have arrived.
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
            // The number of hex digits that follow each kind of escape; 0 marks a character that
            // starts none of these three.
            const int digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
            if (digits > 0 && i + 1 + digits < escaped.size()) {
                text += QChar(char32_t(escaped.mid(i + 2, digits).toUInt(nullptr, 16)));
                i += 1 + digits;
                continue;
            }
            // Python doubles a real backslash. Taking both together keeps the letter after them
            // from being read as an escape: "\\x41" becomes a backslash followed by "x41", not
            // "A".
            if (kind == '\\') {
                text += u'\\';
                ++i;
                continue;
            }
        }
        // The cast to uchar keeps a byte above 127 from turning into a negative number where char
        // is signed.
        text += QChar(uchar(escaped[i]));
    }
    return text;
}

/*
 * Runs a real vsftpd through a Python keeper, the two sides talking by files in a temporary work
 * folder. start() writes the script there, launches it and waits for the file `status`, which
 * holds either the port or the reason why there is no server. The keeper then watches over vsftpd
 * until a file `stop` appears, its parent changes or the login folder is gone. The file methods
 * work directly on the disk that vsftpd serves, without FTP.
 */
#include "support/VsftpdServer.h"

#include "support/PyFtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// tell() writes `status.part` and renames it, so start() cannot read half a message. Each early
// exit tells its reason first, since start() waits for one. The walk makes the login folder 755,
// folders below it 777 and files 666; the default ACL, set where setfacl exists, covers what is
// added later. Each of up to five tries takes a new port and counts as started only when vsftpd is
// alive and the port answers.
const char* const KeeperScript = R"PY(
import os, socket, subprocess, sys, time
work, root, certificate = sys.argv[1], sys.argv[2], sys.argv[3]
program = '/usr/sbin/vsftpd'

def tell(text):
    with open(os.path.join(work, 'status.part'), 'w') as f:
        f.write(text)
    os.replace(os.path.join(work, 'status.part'), os.path.join(work, 'status'))

if not os.path.exists(program):
    tell('vsftpd is not installed (%s); ./test installs it.' % program)
    sys.exit(0)
if os.geteuid() != 0:
    tell('vsftpd confines its anonymous account to a folder only when started as root.')
    sys.exit(0)
# The account may read its login folder but not write it (vsftpd insists), and write everything
# below, made now or later: a default ACL, as a test under wine can set no permissions.
os.chmod(work, 0o755)
for folder, _, files in os.walk(root):
    os.chmod(folder, 0o755 if folder == root else 0o777)
    if os.path.exists('/usr/bin/setfacl'):
        subprocess.run(['/usr/bin/setfacl', '-d', '-m', 'u:ftp:rwx', folder], check=False)
    for name in files:
        os.chmod(os.path.join(folder, name), 0o666)
empty = os.path.join(work, 'empty')
os.makedirs(empty, exist_ok=True)

def free_port():
    probe = socket.socket()
    probe.bind(('127.0.0.1', 0))
    port = probe.getsockname()[1]
    probe.close()
    return port

def answers(port):
    try:
        socket.create_connection(('127.0.0.1', port), 0.2).close()
        return True
    except OSError:
        return False

# Another program may take the free port before vsftpd binds it: then it ends, and another is tried.
server = None
for _ in range(5):
    port = free_port()
    settings = [
        'listen=YES', 'listen_ipv6=NO', 'listen_address=127.0.0.1', 'listen_port=%d' % port, 'background=NO',
        'secure_chroot_dir=' + empty, 'seccomp_sandbox=NO', 'anonymous_enable=YES', 'ftp_username=ftp',
        'local_enable=NO', 'no_anon_password=NO', 'anon_root=' + root, 'write_enable=YES',
        'anon_upload_enable=YES', 'anon_mkdir_write_enable=YES', 'anon_other_write_enable=YES',
        'anon_world_readable_only=NO', 'anon_umask=022', 'connect_from_port_20=NO', 'pasv_enable=YES',
        'port_enable=YES', 'ssl_enable=YES', 'allow_anon_ssl=YES', 'force_anon_logins_ssl=YES',
        'force_anon_data_ssl=YES', 'require_ssl_reuse=YES', 'ssl_ciphers=HIGH', 'rsa_cert_file=' + certificate,
        'rsa_private_key_file=' + certificate, 'xferlog_enable=NO', 'dirmessage_enable=NO']
    config = os.path.join(work, 'vsftpd.conf')
    with open(config, 'w') as f:
        f.write('\n'.join(settings) + '\n')
    server = subprocess.Popen([program, config], stderr=open(os.path.join(work, 'stderr.log'), 'a'))
    for _ in range(200):
        if server.poll() is not None or answers(port):
            break
        time.sleep(0.05)
    if server.poll() is None and answers(port):
        break
    if server.poll() is None:
        server.terminate()
    server.wait()
    server = None
if server is None:
    with open(os.path.join(work, 'stderr.log')) as log:
        tell('vsftpd did not start: ' + log.read()[-300:])
    sys.exit(0)
tell('port %d' % port)
stop = os.path.join(work, 'stop')
parent = os.getppid()
while (not os.path.exists(stop) and os.path.isdir(root) and server.poll() is None
       and os.getppid() == parent):
    time.sleep(0.1)
server.terminate()
server.wait()
)PY";

} // namespace

VsftpdServer::VsftpdServer()
{
    // Made before the keeper runs, so that its walk opens these folders to the account.
    QDir().mkpath(root() + QStringLiteral("/tevrin/database"));
    QDir().mkpath(root() + QStringLiteral("/tevrin/zakazi"));
}

VsftpdServer::~VsftpdServer()
{
    // The keeper must end here, while the work folder with its `stop` file still exists: m_work
    // removes it after this body.
    stopServerProcess(m_keeper, m_work.path());
}

QString VsftpdServer::root() const
{
    return m_work.filePath(QStringLiteral("root"));
}

void VsftpdServer::makeFolder(const QString& remote) const
{
    // `remote` starts with a slash and is simply appended: "/tevrin/new" becomes the folder
    // "tevrin/new" under root().
    QDir().mkpath(root() + remote);
}

QString VsftpdServer::certificatePath()
{
    return PyFtpServer::certificatePath();
}

void VsftpdServer::writeFile(const QString& remote, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(root() + remote).absolutePath());
    QFile file(root() + remote);
    // A short write counts as a failure too, and qFatal() ends the whole test program.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write server file %s", qPrintable(root() + remote));
}

QByteArray VsftpdServer::readFile(const QString& remote) const
{
    // A missing file and an empty one both give empty bytes.
    QFile file(root() + remote);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool VsftpdServer::start()
{
    const QString script = m_work.filePath(QStringLiteral("keeper.py"));
    QFile scriptFile(script);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(KeeperScript) < 0) {
        m_error = scriptFile.errorString();
        return false;
    }
    // Closing writes out what is still buffered, so Python finds the whole script.
    scriptFile.close();
    m_keeper.setProcessChannelMode(QProcess::ForwardedChannels);
    // Python runs on the Linux side even under wine, so each path is passed by its Linux name.
    m_keeper.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-u"), PyFtpServer::unixPath(script), PyFtpServer::unixPath(m_work.path()),
            PyFtpServer::unixPath(root()), PyFtpServer::unixPath(certificatePath())});
    if (!m_keeper.waitForStarted(10000)) {
        m_error = m_keeper.errorString();
        return false;
    }
    const QDeadlineTimer deadline(20000);
    QFile status(m_work.filePath(QStringLiteral("status")));
    // The wait is for the file, not for the process, so a keeper that tells its reason and exits
    // at once is still heard. waitForFinished() serves as the pause between looks.
    while (!deadline.hasExpired() && !status.open(QIODevice::ReadOnly))
        m_keeper.waitForFinished(50);
    const QString told = status.isOpen() ? QString::fromUtf8(status.readAll()) : QString();
    // "port 40123" sets m_port to 40123. Silence or a text starting "vsftpd did not start" is an
    // error, and other text means that vsftpd cannot run here. The keeper's messages must keep
    // these beginnings.
    if (told.startsWith(QStringLiteral("port ")))
        m_port = quint16(told.mid(5).toUInt());
    else if (told.startsWith(QStringLiteral("vsftpd did not start")) || told.isEmpty())
        m_error = told.isEmpty() ? QStringLiteral("vsftpd did not start") : told;
    else
        m_unavailable = told;
    return m_port != 0;
}

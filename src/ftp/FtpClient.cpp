/*
 * Speaks FTP over one control socket, driven by Qt signals. A request stores its callback with
 * begin(), then sendCommand() queues an entry in m_awaited and writes the line; onReadyRead()
 * hands each parsed reply to the handler at the front of that queue. The handler sends the next
 * command or ends the request through succeed() or fail(), and deliver() posts the callback to the
 * event loop. Questions (MDTM, SIZE) skip m_done and carry their callback in the queue entry. Two
 * timers bound the waits: one for connecting, one for silence afterwards.
 */
#include "ftp/FtpClient.h"

#include "core/Cp1251.h"
#include "core/Failure.h"
#include "ftp/FtpDataConnection.h"
#include "ftp/FtpFactListing.h"

#include <QBuffer>
#include <QSslSocket>
#include <QTcpSocket>

#include <utility>

namespace {

const QString LostText = QStringLiteral("Сервер FTP разорвал соединение.");
const QString NotConnectedText = QStringLiteral("Нет соединения с сервером FTP.");
const QString BusyText = QStringLiteral("Клиент FTP занят другим запросом.");
const QString NoTlsHereText = QStringLiteral("На этом компьютере нет поддержки шифрования (TLS), а в настройках FTP "
                                             "выбрано «Только с шифрованием». Соединение прервано, пароль не "
                                             "отправлен.");
// Once this much lies unread Qt stops reading from the system, so TCP holds the server back
// instead of the buffer growing without end.
constexpr qint64 ControlReadBufferBytes = qint64(64) * 1024;

// The value of a "213" reply: its one line after the code, when it is all digits (and one
// dot for fractions of a second).
std::optional<QString> replyValue(const FtpReply& reply)
{
    if (reply.code != 213 || reply.lines.size() != 1)
        return std::nullopt;
    const QString value = reply.lines.front().trimmed();
    if (value.isEmpty() || value.size() > 32 || value.count(u'.') > 1)
        return std::nullopt;
    for (QChar c : value)
        if (!c.isDigit() && c != u'.')
            return std::nullopt;
    return value;
}

// Whole seconds, as every server gives at least; fractions some add to one answer and not
// to the other.
QString wholeSeconds(const QString& time)
{
    // "20240131120000.123" gives "20240131120000". Anything but 14 characters before the dot gives
    // an empty string, which ServerFileState takes as unknown.
    const QString seconds = time.section(u'.', 0, 0);
    return seconds.size() == 14 ? seconds : QString();
}

QString unsafeArgumentText(const QString& argument)
{
    // Line breaks become spaces so that the refused name stays on one line of the message.
    return QStringLiteral("Имя «%1» нельзя передать серверу FTP: в нём есть перевод строки.")
        .arg(shownServerText(QString(argument).replace(u'\r', u' ').replace(u'\n', u' ')));
}

} // namespace

bool isSafeFtpArgument(const QString& argument)
{
    // A line break ends an FTP command, so "a\r\nDELE b" as a name would reach the server as two
    // commands. An empty argument passes.
    for (QChar c : argument) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return false;
    }
    return true;
}

FtpClient::FtpClient(QObject* parent) : QObject(parent)
{
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(ConnectTimeLimitMs);
    connect(&m_connectTimer, &QTimer::timeout, this, &FtpClient::onConnectTimeout);
    // No interval is set here: watch() passes m_limits.waitMs at each start, so limits changed by
    // setLimits() count from the next start.
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &FtpClient::onSilence);
}

FtpClient::~FtpClient()
{
    // A request still pending gets no callback. Those that deliver() has already queued go too, as
    // their timers have this object as context.
    m_done = nullptr;
    close();
}

QString FtpClient::whyNotConnected() const
{
    return m_lostText.isEmpty() ? NotConnectedText : m_lostText;
}

bool FtpClient::isConnected() const
{
    // The state stays ConnectedState during a TLS handshake, so watch() can time that as well.
    // Name lookup and connecting count as not connected.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool FtpClient::begin(Done done)
{
    // The running request goes on untouched and the newcomer is told that the client is busy. A
    // caller that gets false must return at once, as its callback has been used up. The stored
    // callback itself marks the client as taken, so a request needs a non-empty one.
    if (m_done) {
        deliver(std::move(done), FtpResult::failure(BusyText));
        return false;
    }
    m_done = std::move(done);
    return true;
}

void FtpClient::connectAndLogin(const FtpLogin& login, Done done)
{
    // This forgets any earlier request, so the begin() below finds the place free.
    close();
    if (!begin(std::move(done)))
        return;
    if (login.host.trimmed().isEmpty())
        return fail(QStringLiteral("Не указан сервер FTP: заполните настройки FTP на вкладке «Настройки» и "
                                   "нажмите «Сохранить»."));
    // Checked before a socket exists, so a bad login is refused without contacting the server.
    if (!isSafeFtpArgument(login.user) || !isSafeFtpArgument(login.password))
        return fail(QStringLiteral("Логин или пароль FTP содержит перевод строки; исправьте настройки FTP."));
    m_login = login;
    // A working copy: m_passive can change while connected, m_login.passive keeps what was asked
    // for. The flags below hold what this connection has taught, so they start afresh with it.
    m_passive = login.passive;
    m_epsvRefused = false;
    m_activeFailed = false;
    m_passiveFailed = false;
    m_activeAfterPassive = false;
    m_dataCommandTaken = false;
    m_folderKnown = false;
    m_lostText.clear();
    // A new reader, so half a reply left from the last connection is not joined to the new
    // greeting.
    m_reader = FtpReplyReader();
    m_securing = false;
    m_judging = false;
    m_protected = false;
    m_certificateDoubts.clear();
    m_certificate.reset();
    // TLS starts later on the same TCP connection, so the socket must be a QSslSocket from the
    // beginning; it sends plain bytes until startClientEncryption(). Where TLS is unavailable a
    // plain socket is made, and askForTls() finds that out from secureSocket() being null.
    m_socket = login.encryption != FtpEncryption::Off && FtpTls::available() ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket->setReadBufferSize(ControlReadBufferBytes);
    connect(m_socket, &QTcpSocket::connected, this, &FtpClient::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &FtpClient::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &FtpClient::onSocketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &FtpClient::onSocketError);

    const ReplyHandler greet = [this](const FtpReply& greeting) {
        if (greeting.isPreliminary())
            return; // "service ready in a moment"
        if (!greeting.isPositive())
            return failByReply(greeting);
        if (m_login.encryption == FtpEncryption::Off)
            return sendUser();
        askForTls();
    };
    // The greeting answers no command, so its entry is queued by hand. The empty verb is how
    // silenceText() tells this wait from one for a command's reply.
    m_awaited = {Awaited{QString(), greet, {}}};
    m_connectTimer.start();
    m_socket->connectToHost(login.host, login.port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

// Only "AUTH TLS" goes before TLS is up: a server without it learns nothing more than that.
void FtpClient::askForTls()
{
    const bool required = m_login.encryption == FtpEncryption::Required;
    // Without a TLS socket the login goes on unencrypted unless encryption is required.
    if (!secureSocket()) {
        if (required)
            return failAndDrop(NoTlsHereText);
        return sendUser();
    }
    sendCommand(QStringLiteral("AUTH"), QStringLiteral("TLS"), [this, required](const FtpReply& reply) {
        if (reply.isPreliminary())
            return;
        // Only 234 starts TLS. When encryption is optional, any other final reply except 421 leads
        // to a plain USER, so a server answering 502 can still be used.
        if (reply.code == 234)
            return secure();
        if (reply.code == 421)
            return failByReply(reply);
        if (!required)
            return sendUser();
        failAndDrop(QStringLiteral("Сервер FTP не умеет шифровать соединение (ответ на AUTH TLS: %1), а в настройках "
                                   "выбрано «Только с шифрованием». Соединение прервано, пароль не отправлен.")
                        .arg(reply.text()));
    });
}

void FtpClient::secure()
{
    QSslSocket* socket = secureSocket();
    // Set until the encrypted signal, so that an error or silence in between is reported as a
    // failed handshake and not as a lost connection.
    m_securing = true;
    socket->setSslConfiguration(FtpTls::controlConfiguration());
    socket->setPeerVerifyName(m_login.host.trimmed());
    // Whatever the system thinks of the certificate, the judge decides once the handshake is done.
    connect(socket, &QSslSocket::sslErrors, this, [this, socket](const QList<QSslError>& errors) {
        // If this signal does not come, the list stays empty, and judgeCertificate() reads that as
        // a certificate the system accepts. ignoreSslErrors() has to be called right here: once
        // the slot returns without it, Qt drops the connection.
        m_certificateDoubts = errors;
        socket->ignoreSslErrors();
    });
    connect(socket, &QSslSocket::encrypted, this, [this] {
        m_securing = false;
        // While this is set watch() leaves the silence timer off, since the user may think longer
        // than waitMs while the server waits for us.
        m_judging = true;
        m_silenceTimer.stop();
        // The judge may ask the user: never from inside the socket's own signal.
        QTimer::singleShot(0, this, &FtpClient::judgeCertificate);
    });
    socket->startClientEncryption();
    watch();
}

void FtpClient::judgeCertificate()
{
    // Kept to compare afterwards: a judge that runs a dialog lets other events in, and close() or
    // a new connectAndLogin() may replace m_socket meanwhile. Without the check USER would go out
    // on a connection whose certificate was not the one judged.
    const QPointer<QTcpSocket> socket = m_socket;
    QSslSocket* secured = secureSocket();
    if (!secured || !m_done)
        return;
    m_certificate = secured->peerCertificate();
    const ServerCertificate shown{m_login.host.trimmed(), m_login.user, FtpTls::fingerprintOf(*m_certificate),
        m_certificateDoubts.isEmpty()};
    // The system's opinion is just the starting point: a judge, when given, decides even on a
    // certificate the system accepts.
    CertificateVerdict verdict{shown.verified, QString()};
    if (m_login.judgeCertificate)
        verdict = m_login.judgeCertificate(shown);
    else if (!verdict.accepted)
        verdict.refusal = QStringLiteral("Сертификат сервера FTP не подтверждён.");
    m_judging = false;
    // Closed or cancelled while the user was deciding.
    if (!socket || socket != m_socket || !m_done)
        return;
    if (!verdict.accepted)
        return failAndDrop(verdict.refusal);
    // Set only after approval; afterLogin() goes by it when choosing whether to ask for protected
    // data connections.
    m_protected = true;
    sendUser();
}

void FtpClient::sendUser()
{
    sendCommand(QStringLiteral("USER"), m_login.user, [this](const FtpReply& reply) {
        if (reply.isPreliminary())
            return;
        // A positive reply straight to USER means that the server wants no password.
        if (reply.isPositive())
            return afterLogin();
        // Replies other than 331, such as 332 asking for an account, end the login as a failure.
        if (reply.code != 331)
            return failByReply(reply);
        sendCommand(QStringLiteral("PASS"), m_login.password, expectPositive([this] { afterLogin(); }));
    });
}

void FtpClient::afterLogin()
{
    m_folderKnown = true;
    // Each command goes out from the handler of the one before, so a refused TYPE ends the login.
    // Image type matters because text mode would let the server alter line ends in files.
    const auto typeAndSystem = [this] {
        sendCommand(QStringLiteral("TYPE"), QStringLiteral("I"), expectPositive([this] {
            // Only informational: many servers and proxies refuse it.
            sendCommand(QStringLiteral("SYST"), QString(), [this](const FtpReply& syst) {
                if (!syst.isPreliminary())
                    succeed();
            });
        }));
    };
    if (!m_protected)
        return typeAndSystem();
    // The standard wants PBSZ before PROT, with size 0 for TLS. A refusal of either fails the
    // login even where encryption was optional, instead of leaving data connections open to view.
    sendCommand(QStringLiteral("PBSZ"), QStringLiteral("0"), expectPositive([this, typeAndSystem] {
        sendCommand(QStringLiteral("PROT"), QStringLiteral("P"), expectPositive(typeAndSystem));
    }));
}

QSslSocket* FtpClient::secureSocket() const
{
    // Null for a plain socket and also when there is no socket.
    return qobject_cast<QSslSocket*>(m_socket.data());
}

void FtpClient::changeFolder(const QString& path, Done done)
{
    if (!begin(std::move(done)))
        return;
    // Cleared while CWD is under way and left so if it is refused; only a positive reply sets it
    // again.
    m_folderKnown = false;
    sendCommand(QStringLiteral("CWD"), path, expectPositive([this] {
        m_folderKnown = true;
        succeed();
    }));
}

void FtpClient::makeFolder(const QString& name, Done done)
{
    simpleCommand(QStringLiteral("MKD"), name, std::move(done));
}

void FtpClient::deleteFile(const QString& name, Done done)
{
    simpleCommand(QStringLiteral("DELE"), name, std::move(done));
}

void FtpClient::simpleCommand(const QString& verb, const QString& argument, Done done)
{
    if (!begin(std::move(done)))
        return;
    sendCommand(verb, argument, expectPositive([this] { succeed(); }));
}

void FtpClient::listNames(Done done)
{
    if (!begin(std::move(done)))
        return;
    startListing(QStringLiteral("NLST"), false);
}

void FtpClient::listFileStates(Done done)
{
    if (!begin(std::move(done)))
        return;
    startListing(QStringLiteral("MLSD"), true);
}

void FtpClient::startListing(const QString& verb, bool states)
{
    // These flags say what kind of transfer runs, so they are set before startTransfer(); fail()
    // clears both.
    m_listingWanted = true;
    m_statesWanted = states;
    const QString limitText = QStringLiteral("Сервер FTP прислал список имён больше %1; операция остановлена.")
                                  .arg(sizeText(m_limits.listingBytes));
    // The lambda runs for each attempt at the transfer, so a second attempt starts with an empty
    // sink and not with names left from the first.
    startTransfer(verb, QString(), [this, states, limitText] {
        QIODevice* sink = nullptr;
        if (states) {
            // m_facts is a guarded pointer to an object that the data connection will own, so it
            // turns null when that connection is deleted.
            m_facts = new FtpFactListing(m_limits.listingNames);
            sink = m_facts;
        } else {
            m_listing.clear();
            // The buffer writes into the member m_listing, so the text outlives both the buffer
            // and the data connection.
            auto* buffer = new QBuffer(&m_listing);
            buffer->open(QIODevice::WriteOnly);
            sink = buffer;
        }
        FtpDataConnection* data = FtpDataConnection::receiving(sink, m_limits.listingBytes, limitText, this);
        // The data connection becomes the sink's owner and deletes it along with itself.
        sink->setParent(data);
        return data;
    });
}

void FtpClient::download(const QString& name, QIODevice* sink, Done done)
{
    if (!begin(std::move(done)))
        return;
    const QString limitText = QStringLiteral("Файл «%1» на сервере FTP больше %2; загрузка остановлена, "
                                             "файл на компьютере не изменён.")
                                  .arg(shownServerText(name), sizeText(m_limits.downloadBytes));
    // The caller owns the sink and may delete it before an attempt starts; the guarded pointer is
    // then null instead of dangling.
    const QPointer<QIODevice> target(sink);
    startTransfer(QStringLiteral("RETR"), name, [this, target, limitText] {
        return FtpDataConnection::receiving(target.data(), m_limits.downloadBytes, limitText, this);
    });
}

void FtpClient::upload(const QString& name, const QByteArray& bytes, Done done)
{
    if (!begin(std::move(done)))
        return;
    // The lambda holds its own share of the bytes, so each attempt can send them from the start,
    // whatever the caller does with its array.
    startTransfer(QStringLiteral("STOR"), name, [this, bytes] { return FtpDataConnection::sending(bytes, this); });
}

void FtpClient::askValue(const QString& verb, const QString& name, std::function<void(FtpResult&, const QString&)> take,
    Done done)
{
    // Questions do not call begin(), so they leave m_done free for the next request, but they are
    // refused while a request is running.
    if (m_done)
        return deliver(std::move(done), FtpResult::failure(BusyText));
    if (!isSafeFtpArgument(name))
        return deliver(std::move(done), FtpResult::failure(unsafeArgumentText(name)));
    if (!isConnected())
        return deliver(std::move(done), FtpResult::failure(whyNotConnected(), false, true));
    // The callback is held twice, in this handler and as the entry's question. It still runs once:
    // onReadyRead() removes the entry before calling the handler, and abandonQuestions() reaches
    // only entries still queued.
    const auto answered = [this, take = std::move(take), done](const FtpReply& reply) {
        if (reply.isPreliminary())
            return;
        FtpResult result;
        if (const std::optional<QString> value = replyValue(reply))
            take(result, *value);
        deliver(done, result);
    };
    writeCommand(verb, name, {verb, answered, done});
}

void FtpClient::askModified(const QString& name, Done done)
{
    askValue(
        QStringLiteral("MDTM"), name,
        [](FtpResult& result, const QString& value) { result.fileState.modified = wholeSeconds(value); }, std::move(done));
}

void FtpClient::askSize(const QString& name, Done done)
{
    askValue(
        QStringLiteral("SIZE"), name,
        [](FtpResult& result, const QString& value) {
            bool ok = false;
            // replyValue() lets one dot and up to 32 characters through, so "1024.5" or a 20-digit
            // number beyond qint64 gets here; both fail to convert and leave the size at -1,
            // unknown.
            const qint64 size = value.toLongLong(&ok);
            result.fileState.size = ok ? size : -1;
        },
        std::move(done));
}

void FtpClient::close()
{
    m_connectTimer.stop();
    m_silenceTimer.stop();
    // Emptied without telling anyone: neither the request nor waiting questions get a callback.
    // One that deliver() has already queued still runs.
    m_awaited.clear();
    m_done = nullptr;
    m_listingWanted = false;
    dropData();
    dropSocket();
}

// Meant for steps of the running request, as errors here end it through fail(). Questions do their
// own checks in askValue(), where a failure must reach the question's callback and not m_done.
void FtpClient::sendCommand(const QString& verb, const QString& argument, ReplyHandler handler)
{
    if (!isSafeFtpArgument(argument))
        return fail(unsafeArgumentText(argument));
    if (!isConnected())
        return fail(whyNotConnected(), false, true);
    writeCommand(verb, argument, {verb, std::move(handler), {}});
}

void FtpClient::writeCommand(const QString& verb, const QString& argument, Awaited awaited)
{
    // Expects a checked argument and a connected socket. CWD with "docs" becomes "CWD docs\r\n",
    // the argument in code page 1251; an empty argument leaves the bare verb.
    QByteArray line = verb.toLatin1();
    if (!argument.isEmpty())
        line += ' ' + toCp1251(argument);
    line += "\r\n";
    // FTP replies carry no mark of their command, so order alone pairs them: entries must be
    // queued in the order the lines are written.
    m_awaited.append(std::move(awaited));
    m_socket->write(line);
    watch();
}

FtpClient::ReplyHandler FtpClient::expectPositive(std::function<void()> next)
{
    return [this, next = std::move(next)](const FtpReply& reply) {
        // A preliminary reply leaves the entry queued, so the same handler is called again for the
        // final one.
        if (reply.isPreliminary())
            return;
        if (reply.isPositive())
            return next();
        failByReply(reply);
    };
}

QString FtpClient::tooManyNamesText() const
{
    return QStringLiteral("Сервер FTP прислал список из более чем %1 имён; операция остановлена.")
        .arg(m_limits.listingNames);
}

void FtpClient::onConnected()
{
    m_connectTimer.stop();
    // Sends short commands at once instead of holding them until earlier ones are acknowledged.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    watch();
}

void FtpClient::onReadyRead()
{
    QList<FtpReply> replies;
    try {
        // One read may complete several replies or none. A stream the reader rejects cannot be
        // matched to commands any more, so the connection goes.
        replies = m_reader.append(m_socket->readAll());
    } catch (const Failure& failure) {
        return failAndDrop(failure.message());
    }
    watch();
    for (const FtpReply& reply : replies) {
        if (m_awaited.isEmpty())
            continue; // nothing asked: an unsolicited line
        // A copy, so the handler may send the next command while it runs.
        const ReplyHandler handler = m_awaited.front().handler;
        // Removed before the handler runs, because fail() drops the connection when entries
        // remain. Otherwise a simple 550 to DELE would cost the connection. A preliminary reply
        // keeps its entry for the final one.
        if (!reply.isPreliminary())
            m_awaited.removeFirst();
        if (handler)
            handler(reply);
        // The handler may have dropped the connection, and the remaining replies belonged to it.
        if (!m_socket)
            return;
    }
    if (isIdle())
        m_silenceTimer.stop();
}

void FtpClient::onSocketError()
{
    // A closing server can raise both errorOccurred and disconnected; the first call drops the
    // socket and the second has nothing to do.
    if (!m_socket)
        return;
    m_connectTimer.stop();
    QString text;
    switch (m_socket->error()) {
    case QAbstractSocket::HostNotFoundError:
        text = QStringLiteral("Сервер FTP «%1» не найден.").arg(m_login.host);
        break;
    case QAbstractSocket::ConnectionRefusedError:
        text = QStringLiteral("Сервер FTP «%1» не принимает соединения.").arg(m_login.host);
        break;
    case QAbstractSocket::RemoteHostClosedError:
    // Qt reports this value also when no error was recorded, as when disconnected comes by itself.
    case QAbstractSocket::UnknownSocketError:
        text = LostText;
        break;
    default:
        text = QStringLiteral("Ошибка соединения с сервером FTP: %1").arg(m_socket->errorString());
        break;
    }
    if (m_securing)
        text =
            QStringLiteral("Не удалось установить шифрованное соединение с сервером FTP: %1").arg(m_socket->errorString());
    // The text is built before this, as the socket's error goes with it. m_lostText then explains
    // the loss to requests made later, when nothing was waiting at the time.
    dropSocket();
    m_lostText = text;
    abandonQuestions(text, false);
    if (m_done)
        fail(text, false, true);
}

void FtpClient::onConnectTimeout()
{
    // The limit covers name lookup and the TCP connect; from onConnected() on, the silence timer
    // takes over.
    dropSocket();
    fail(QStringLiteral("Сервер FTP «%1» не ответил за %2 секунд.").arg(m_login.host).arg(ConnectTimeLimitMs / 1000),
        true);
}

// Every sign of life from the server starts the wait again, so a slow but steady transfer
// goes on and only silence ends it.
void FtpClient::watch()
{
    // An idle server may rightly stay quiet, so the timer runs only while a request or question
    // waits.
    if (!isIdle() && isConnected() && !m_judging)
        m_silenceTimer.start(m_limits.waitMs);
}

void FtpClient::onSilence()
{
    if (isIdle() || !m_socket)
        return;
    // The transfer command went out, yet the server did not connect back to us. This transfer
    // still fails; the switch serves the following ones.
    const bool activeNeverOpened = !m_passive && m_data && m_transferSent && !m_data->isOpen();
    // Taken before failAndDrop(), which clears the data connection and the queue that the text is
    // made from.
    QString text = silenceText();
    if (activeNeverOpened) {
        text += QStringLiteral(" Видимо, роутер или брандмауэр не пропускает соединение от сервера: следующие "
                               "передачи пойдут в пассивном режиме.");
        learnPassive();
    }
    failAndDrop(text, true);
}

QString FtpClient::silenceText() const
{
    const QString wait = secondsText(m_limits.waitMs);
    // Once the data is done, what is missing is the server's final reply, so the text below names
    // the command instead.
    if (m_data && m_transferSent && !m_transferDataDone) {
        const bool sending = m_transferVerb == u"STOR";
        if (!m_data->isOpen())
            return QStringLiteral("Сервер FTP не открыл соединение для данных за %1.").arg(wait);
        if (m_data->bytesMoved() == 0)
            return sending ? QStringLiteral("Сервер FTP не принял данные за %1.").arg(wait)
                           : QStringLiteral("Сервер FTP открыл соединение для данных, но не прислал ни одного "
                                            "байта за %1.")
                                 .arg(wait);
        return sending ? QStringLiteral("Передача остановилась: сервер FTP не принимает данные уже %1.").arg(wait)
                       : QStringLiteral("Передача остановилась: сервер FTP ничего не присылает уже %1.").arg(wait);
    }
    if (m_securing)
        return QStringLiteral("Сервер FTP не завершил установку шифрованного соединения за %1.").arg(wait);
    // The oldest unanswered command is the one the server is stuck on: with MDTM and SIZE both
    // waiting, MDTM is named.
    const QString awaiting = m_awaited.isEmpty() ? QString() : m_awaited.front().verb;
    if (awaiting.isEmpty())
        return QStringLiteral("Сервер FTP не прислал приветствие за %1.").arg(wait);
    return QStringLiteral("Сервер FTP не ответил на команду «%1» за %2.").arg(awaiting, wait);
}

void FtpClient::succeed(const FtpResult& result)
{
    m_silenceTimer.stop();
    // The place is freed before the callback runs, so the callback can start the next request. A
    // moved-from std::function has no certain state, hence the explicit null.
    Done done = std::move(m_done);
    m_done = nullptr;
    deliver(std::move(done), result);
}

void FtpClient::fail(const QString& text, bool silence, bool lost)
{
    m_silenceTimer.stop();
    // A refusal whose reply was the last one owed leaves the connection usable: after 550 to DELE
    // the queue is empty and the socket stays.
    m_listingWanted = false;
    m_statesWanted = false;
    dropData();
    // Replies still owed to this request would be taken for the next one's.
    if (!m_awaited.isEmpty()) {
        abandonQuestions(text, silence);
        dropSocket();
    }
    Done done = std::move(m_done);
    m_done = nullptr;
    deliver(std::move(done), FtpResult::failure(text, silence, lost));
}

void FtpClient::failAndDrop(const QString& text, bool silence, bool lost)
{
    // The socket goes first and the questions are told next, so fail() finds an empty queue.
    // `lost` passes through as given: a refused certificate also ends the connection, but its
    // result is not marked lost.
    dropSocket();
    m_lostText = text;
    abandonQuestions(text, silence);
    fail(text, silence, lost);
}

void FtpClient::abandonQuestions(const QString& text, bool silence)
{
    // The queue is emptied first, so no question is told twice. Entries without a question belong
    // to the request, which hears through m_done.
    const QList<Awaited> awaited = std::exchange(m_awaited, {});
    for (const Awaited& entry : awaited)
        if (entry.question)
            deliver(entry.question, FtpResult::failure(text, silence, true));
}

// 421: the server closes the connection (too many users, going down); nothing was refused.
void FtpClient::failByReply(const FtpReply& reply)
{
    if (reply.code == 421)
        return failAndDrop(reply.text(), false, true);
    fail(reply.text());
}

void FtpClient::deliver(Done done, const FtpResult& result)
{
    // Always from the event loop, never from inside the caller's own request.
    if (done)
        QTimer::singleShot(0, this, [result, done = std::move(done)] { done(result); });
}

void FtpClient::dropData()
{
    if (!m_data)
        return;
    // Disconnected before stop(), so that stopping cannot call back into this client.
    // deleteLater() because this may run inside one of the connection's own signals.
    m_data->disconnect(this);
    m_data->stop();
    m_data->deleteLater();
    m_data = nullptr;
}

void FtpClient::dropSocket()
{
    m_silenceTimer.stop();
    if (!m_socket)
        return;
    // abort() can emit disconnected at once, which would lead back into onSocketError(), so the
    // signals are cut first.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    // Deletion comes later, so the pointer is cleared by hand: onReadyRead() and isConnected()
    // must see at once that the socket is gone.
    m_socket = nullptr;
}

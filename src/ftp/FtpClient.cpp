#include "ftp/FtpClient.h"

#include "core/Cp1251.h"
#include "core/Failure.h"
#include "ftp/FtpDataConnection.h"

#include <QBuffer>
#include <QTcpSocket>

namespace {

const QString LostText = QStringLiteral("Сервер FTP разорвал соединение.");
const QString NotConnectedText = QStringLiteral("Нет соединения с сервером FTP.");
const QString BusyText = QStringLiteral("Клиент FTP занят другим запросом.");

QStringList splitListing(const QByteArray& bytes)
{
    QStringList names;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        qsizetype textEnd = end;
        if (textEnd > start && bytes[textEnd - 1] == '\r')
            --textEnd;
        names.append(fromCp1251(QByteArrayView(bytes).sliced(start, textEnd - start)));
        start = end + 1;
    }
    return names;
}

} // namespace

bool isSafeFtpArgument(const QString& argument)
{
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
}

FtpClient::~FtpClient()
{
    m_done = nullptr;
    close();
}

bool FtpClient::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool FtpClient::begin(Done done)
{
    if (m_done) {
        deliver(std::move(done), FtpResult::failure(BusyText));
        return false;
    }
    m_done = std::move(done);
    return true;
}

void FtpClient::connectAndLogin(const FtpLogin& login, Done done)
{
    close();
    if (!begin(std::move(done)))
        return;
    if (login.host.trimmed().isEmpty())
        return fail(QStringLiteral("Не указан сервер FTP: заполните настройки FTP на вкладке «Настройки» и "
                                   "нажмите «Сохранить»."));
    if (!isSafeFtpArgument(login.user) || !isSafeFtpArgument(login.password))
        return fail(QStringLiteral("Логин или пароль FTP содержит перевод строки; исправьте настройки FTP."));
    m_login = login;
    m_lostText.clear();
    m_reader = FtpReplyReader();
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &FtpClient::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &FtpClient::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &FtpClient::onSocketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &FtpClient::onSocketError);

    m_onReply = [this](const FtpReply& greeting) {
        if (greeting.isPreliminary())
            return; // "service ready in a moment"
        if (!greeting.isPositive())
            return fail(greeting.text());
        sendCommand(QStringLiteral("USER"), m_login.user, [this](const FtpReply& reply) {
            const auto loggedIn = [this] {
                sendCommand(QStringLiteral("TYPE"), QStringLiteral("I"), expectPositive([this] {
                    sendCommand(QStringLiteral("SYST"), QString(), expectPositive([this] { succeed(); }));
                }));
            };
            if (reply.isPreliminary())
                return;
            if (reply.isPositive())
                return loggedIn();
            if (reply.code != 331)
                return fail(reply.text());
            sendCommand(QStringLiteral("PASS"), m_login.password, expectPositive(loggedIn));
        });
    };
    m_connectTimer.start();
    m_socket->connectToHost(login.host, login.port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

void FtpClient::changeFolder(const QString& path, Done done)
{
    simpleCommand(QStringLiteral("CWD"), path, std::move(done));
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
    m_listing.clear();
    auto* buffer = new QBuffer(&m_listing);
    buffer->open(QIODevice::WriteOnly);
    FtpDataConnection* data = FtpDataConnection::receiving(buffer, this);
    buffer->setParent(data);
    m_listingWanted = true;
    startTransfer(QStringLiteral("NLST"), QString(), data);
}

void FtpClient::download(const QString& name, QIODevice* sink, Done done)
{
    if (!begin(std::move(done)))
        return;
    startTransfer(QStringLiteral("RETR"), name, FtpDataConnection::receiving(sink, this));
}

void FtpClient::upload(const QString& name, const QByteArray& bytes, Done done)
{
    if (!begin(std::move(done)))
        return;
    startTransfer(QStringLiteral("STOR"), name, FtpDataConnection::sending(bytes, this));
}

void FtpClient::close()
{
    m_connectTimer.stop();
    m_onReply = nullptr;
    m_done = nullptr;
    m_listingWanted = false;
    dropData();
    dropSocket();
}

void FtpClient::sendCommand(const QString& verb, const QString& argument, ReplyHandler handler)
{
    if (!isSafeFtpArgument(argument))
        return fail(QStringLiteral("Имя «%1» нельзя передать серверу FTP: в нём есть перевод строки.")
                        .arg(QString(argument).replace(u'\r', u' ').replace(u'\n', u' ')));
    if (!isConnected())
        return fail(m_lostText.isEmpty() ? NotConnectedText : m_lostText);
    QByteArray line = verb.toLatin1();
    if (!argument.isEmpty())
        line += ' ' + toCp1251(argument);
    line += "\r\n";
    m_onReply = std::move(handler);
    m_socket->write(line);
}

FtpClient::ReplyHandler FtpClient::expectPositive(std::function<void()> next)
{
    return [this, next = std::move(next)](const FtpReply& reply) {
        if (reply.isPreliminary())
            return;
        if (reply.isPositive())
            return next();
        fail(reply.text());
    };
}

void FtpClient::startTransfer(const QString& verb, const QString& argument, FtpDataConnection* data)
{
    dropData();
    m_data = data;
    m_transferReplied = false;
    m_transferDataDone = false;
    if (!isSafeFtpArgument(argument))
        return sendCommand(verb, argument, {}); // refused before anything is sent
    if (!isConnected())
        return fail(m_lostText.isEmpty() ? NotConnectedText : m_lostText);
    if (!data->listen(m_socket->localAddress(), m_socket->peerAddress()))
        return fail(data->errorText());
    connect(data, &FtpDataConnection::done, this, [this] {
        m_transferDataDone = true;
        finishTransferIfDone();
    });
    connect(data, &FtpDataConnection::failed, this, &FtpClient::fail);
    sendCommand(QStringLiteral("PORT"), QString::fromLatin1(data->portArgument()),
                expectPositive([this, verb, argument] {
                    sendCommand(verb, argument, [this](const FtpReply& reply) { onTransferReply(reply); });
                }));
}

void FtpClient::onTransferReply(const FtpReply& reply)
{
    if (reply.isPreliminary()) {
        if (m_data)
            m_data->allowSending();
        return;
    }
    if (!reply.isPositive())
        return fail(reply.text());
    m_transferReplied = true;
    finishTransferIfDone();
}

void FtpClient::finishTransferIfDone()
{
    if (!m_transferReplied || !m_transferDataDone)
        return;
    FtpResult result;
    if (m_listingWanted)
        result.names = splitListing(m_listing);
    m_listingWanted = false;
    dropData();
    succeed(result);
}

void FtpClient::onConnected()
{
    m_connectTimer.stop();
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void FtpClient::onReadyRead()
{
    QList<FtpReply> replies;
    try {
        replies = m_reader.append(m_socket->readAll());
    } catch (const Failure& failure) {
        const QString text = failure.message();
        dropSocket();
        m_lostText = text;
        return fail(text);
    }
    for (const FtpReply& reply : replies) {
        if (!m_onReply)
            continue; // nothing asked: an unsolicited line
        // A copy, so the handler may install the next one while it runs.
        const ReplyHandler handler = m_onReply;
        handler(reply);
        if (!m_socket)
            return;
    }
}

void FtpClient::onSocketError()
{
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
    case QAbstractSocket::UnknownSocketError:
        text = LostText;
        break;
    default:
        text = QStringLiteral("Ошибка соединения с сервером FTP: %1").arg(m_socket->errorString());
        break;
    }
    dropSocket();
    m_lostText = text;
    if (m_done)
        fail(text);
}

void FtpClient::onConnectTimeout()
{
    dropSocket();
    fail(QStringLiteral("Сервер FTP «%1» не ответил за %2 секунд.").arg(m_login.host).arg(ConnectTimeLimitMs / 1000));
}

void FtpClient::succeed(const FtpResult& result)
{
    m_onReply = nullptr;
    Done done = std::move(m_done);
    m_done = nullptr;
    deliver(std::move(done), result);
}

void FtpClient::fail(const QString& text)
{
    m_onReply = nullptr;
    m_listingWanted = false;
    dropData();
    Done done = std::move(m_done);
    m_done = nullptr;
    deliver(std::move(done), FtpResult::failure(text));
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
    m_data->disconnect(this);
    m_data->stop();
    m_data->deleteLater();
    m_data = nullptr;
}

void FtpClient::dropSocket()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

#include "ftp/FtpDataConnection.h"

#include <QIODevice>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// Takes the server's connection as a socket that can then be secured.
class DataListener : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    bool secureSockets = false;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!secureSockets)
            return QTcpServer::incomingConnection(descriptor);
        auto* socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

const QString BrokenText = QStringLiteral("Соединение данных с сервером FTP разорвано.");
// What one read may hold: an endless sender is noticed before memory fills.
constexpr qint64 ReadBufferBytes = qint64(256) * 1024;
// How long a sent file's connection waits for a TLS 1.3 session ticket before it closes anyway.
constexpr int TicketWaitMs = 2000;
}

FtpDataConnection* FtpDataConnection::receiving(QIODevice* sink, qint64 byteLimit, QString limitText, QObject* parent)
{
    auto* data = new FtpDataConnection(sink, QByteArray(), parent);
    data->m_byteLimit = byteLimit;
    data->m_limitText = std::move(limitText);
    return data;
}

FtpDataConnection* FtpDataConnection::sending(QByteArray bytes, QObject* parent)
{
    return new FtpDataConnection(nullptr, std::move(bytes), parent);
}

FtpDataConnection::FtpDataConnection(QIODevice* sink, QByteArray bytes, QObject* parent)
    : QObject(parent), m_listener(new DataListener(this)), m_sink(sink), m_receiving(sink != nullptr),
      m_bytes(std::move(bytes))
{
    m_listener->setMaxPendingConnections(1);
    connect(m_listener, &QTcpServer::newConnection, this, &FtpDataConnection::accept);
}

FtpDataConnection::~FtpDataConnection()
{
    stop();
}

void FtpDataConnection::stop()
{
    m_finished = true;
    m_sink = nullptr;
    m_listener->close();
    if (m_socket) {
        // The handlers are detached first, since abort() can emit disconnected() at once.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool FtpDataConnection::listen(const QHostAddress& localAddress, const QHostAddress& serverAddress)
{
    m_serverAddress = serverAddress;
    if (m_listener->listen(localAddress, 0))
        return true;
    m_error = QStringLiteral("Не удалось открыть порт для данных: %1").arg(m_listener->errorString());
    return false;
}

QByteArray FtpDataConnection::portArgument() const
{
    const quint32 address = m_listener->serverAddress().toIPv4Address();
    const quint16 port = m_listener->serverPort();
    // The port goes out as its high and low byte: 50000 gives 195,80, because 195 * 256 + 80 =
    // 50000.
    return QByteArray::number((address >> 24) & 0xFF) + ',' + QByteArray::number((address >> 16) & 0xFF) + ','
           + QByteArray::number((address >> 8) & 0xFF) + ',' + QByteArray::number(address & 0xFF) + ','
           + QByteArray::number(port >> 8) + ',' + QByteArray::number(port & 0xFF);
}

void FtpDataConnection::protect(const QSslConfiguration& configuration, const QString& peerName,
    const QSslCertificate& certificate)
{
    m_protected = true;
    m_tls = configuration;
    // The certificate must equal the control connection's, which was judged already: the
    // system's authorities need not be consulted again for every file.
    m_tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_tls.setCaCertificates({});
    m_peerName = peerName;
    m_certificate = certificate;
    static_cast<DataListener*>(m_listener)->secureSockets = true;
}

void FtpDataConnection::connectTo(const QHostAddress& address, quint16 port)
{
    if (m_protected) {
        auto* socket = new QSslSocket(this);
        adopt(socket);
        secure(socket);
        connect(socket, &QTcpSocket::connected, this, [this] {
            m_reached = true;
            startTlsIfReady();
        });
        socket->connectToHost(address, port);
        return;
    }
    auto* socket = new QTcpSocket(this);
    adopt(socket);
    connect(socket, &QTcpSocket::connected, this, &FtpDataConnection::onOpened);
    socket->connectToHost(address, port);
}

void FtpDataConnection::serverReady()
{
    m_sendAllowed = true;
    startTlsIfReady();
    startSendingIfReady();
}

// Some servers (pyftpdlib) reset a data connection whose handshake starts before they have
// taken the transfer command, so TLS waits for their go-ahead, as the common clients do.
void FtpDataConnection::startTlsIfReady()
{
    auto* socket = qobject_cast<QSslSocket*>(m_socket.data());
    if (!m_protected || !socket || !m_reached || !m_sendAllowed || m_tlsStarted || m_finished)
        return;
    m_tlsStarted = true;
    socket->startClientEncryption();
}

void FtpDataConnection::accept()
{
    while (QTcpSocket* incoming = m_listener->nextPendingConnection()) {
        // Only the server we talk to may hand us data; anyone else is turned away.
        if (m_socket || !incoming->peerAddress().isEqual(m_serverAddress, QHostAddress::TolerantConversion)) {
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        m_listener->close();
        adopt(incoming);
        if (auto* secured = qobject_cast<QSslSocket*>(incoming); secured && m_protected) {
            secure(secured);
            startTlsIfReady();
            continue;
        }
        onOpened();
    }
}

void FtpDataConnection::secure(QSslSocket* socket)
{
    m_reached = socket->state() == QAbstractSocket::ConnectedState;
    socket->setSslConfiguration(m_tls);
    socket->setPeerVerifyName(m_peerName);
    // The certificate was decided on for the control connection; here it need only be the same.
    connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->ignoreSslErrors(); });
    connect(socket, &QSslSocket::encrypted, this, &FtpDataConnection::onEncrypted);
    // Queued: the signal comes from inside the TLS library's read, which a close would pull away.
    connect(
        socket, &QSslSocket::newSessionTicketReceived, this,
        [this] {
            m_ticketArrived = true;
            if (m_closeWanted)
                closeWhenSent();
        },
        Qt::QueuedConnection);
}

void FtpDataConnection::onEncrypted()
{
    auto* socket = qobject_cast<QSslSocket*>(m_socket.data());
    if (!socket || m_finished)
        return;
    if (socket->peerCertificate() != m_certificate) {
        m_finished = true;
        socket->abort();
        emit failed(QStringLiteral("Сервер FTP предъявил для соединения данных не тот сертификат, что для "
                                   "основного соединения; передача остановлена."),
            false);
        return;
    }
    onOpened();
}

void FtpDataConnection::adopt(QTcpSocket* socket)
{
    m_socket = socket;
    m_socket->setParent(this);
    m_socket->setReadBufferSize(ReadBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &FtpDataConnection::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &FtpDataConnection::onDisconnected);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
        m_moved += written;
        emit progressed();
        if (m_socket && m_socket->bytesToWrite() == 0)
            closeWhenSent();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this,
        [this](QAbstractSocket::SocketError error) { onError(int(error)); });
}

void FtpDataConnection::onOpened()
{
    if (m_finished)
        return;
    m_open = true;
    emit opened();
    startSendingIfReady();
    // Bytes may have arrived before readyRead was connected, and no new signal would announce
    // them.
    if (m_socket && m_socket->bytesAvailable() > 0)
        readAvailable();
}

void FtpDataConnection::onError(int error)
{
    if (m_finished)
        return;
    // The server closing its end is how a received transfer ends. Under TLS its close_notify
    // comes while the connection is still up, and some servers answer only once we close too.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        if (m_protected && m_receiving && m_open)
            finishReceiving();
        return;
    }
    m_finished = true;
    emit failed(m_open ? BrokenText
                       : QStringLiteral("Сервер FTP не принял соединение для данных: %1").arg(m_socket->errorString()),
        true);
}

void FtpDataConnection::startSendingIfReady()
{
    if (m_receiving || m_finished || !m_open || !m_sendAllowed || m_sendStarted)
        return;
    m_sendStarted = true;
    if (m_bytes.isEmpty())
        closeWhenSent();
    else
        m_socket->write(m_bytes);
}

// Under TLS 1.3 the server sends a session ticket after the handshake, often after the whole file
// has gone: closing with it unread resets the connection, and the server loses the end of the
// file ("426 Failure reading network stream"). So the close waits for it, a little at most.
void FtpDataConnection::closeWhenSent()
{
    auto* secured = qobject_cast<QSslSocket*>(m_socket.data());
    if (!secured || secured->sessionProtocol() != QSsl::TlsV1_3 || m_ticketArrived) {
        if (m_socket)
            m_socket->disconnectFromHost();
        return;
    }
    if (m_closeWanted)
        return;
    m_closeWanted = true;
    QTimer::singleShot(TicketWaitMs, this, [this] {
        m_ticketArrived = true;
        closeWhenSent();
    });
}

void FtpDataConnection::readAvailable()
{
    if (!m_socket || m_finished)
        return;
    const QByteArray chunk = m_socket->readAll();
    if (!m_sink || chunk.isEmpty())
        return;
    // The limit is checked before the chunk is written: with a limit of 100 and 90 moved, 10 more
    // bytes pass, while 11 end the transfer and none of them reach the sink. A negative limit
    // switches the check off.
    if (m_byteLimit >= 0 && m_moved + chunk.size() > m_byteLimit) {
        m_finished = true;
        m_socket->abort();
        emit failed(m_limitText, false);
        return;
    }
    m_moved += chunk.size();
    if (m_sink->write(chunk) != chunk.size()) {
        m_finished = true;
        m_socket->abort();
        emit failed(QStringLiteral("Не удалось записать полученные данные: %1").arg(m_sink->errorString()), false);
        return;
    }
    emit progressed();
}

void FtpDataConnection::finishReceiving()
{
    readAvailable();
    if (m_finished)
        return;
    m_finished = true;
    m_socket->disconnect(this);
    m_socket->disconnectFromHost();
    emit done();
}

void FtpDataConnection::onDisconnected()
{
    if (m_finished)
        return;
    if (m_receiving) {
        // The last bytes may still sit in the socket buffer; taking them can itself fail the
        // transfer, hence the second look at m_finished.
        readAvailable();
        if (m_finished)
            return;
    } else if (!m_sendStarted || m_socket->bytesToWrite() > 0) {
        // The server hung up before taking all our bytes.
        m_finished = true;
        emit failed(BrokenText, true);
        return;
    }
    m_finished = true;
    emit done();
}

// The data side of a transfer: its data connection in passive or active mode, the transfer
// command, and its end, told only once both the reply and the data are in.
#include "ftp/FtpClient.h"

#include "core/Cp1251.h"
#include "ftp/FtpDataConnection.h"
#include "ftp/FtpFactListing.h"
#include "ftp/FtpPassiveReply.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace {

const QString BrokenDataText = QStringLiteral("Сервер FTP закрыл соединение для данных раньше, чем началась передача; "
                                              "файл на компьютере не изменён.");
const QString EarlyDataText = QStringLiteral("Сервер FTP прислал данные раньше, чем их попросили; передача остановлена.");

// The names of a listing, or nothing when it holds more than `mostNames`. "." and ".." name
// the folder itself and its parent, never a file.
std::optional<QStringList> splitListing(const QByteArray& bytes, qsizetype mostNames)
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
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, textEnd - start);
        start = end + 1;
        if (line == "." || line == "..")
            continue;
        if (names.size() == mostNames)
            return std::nullopt;
        names.append(fromCp1251(line));
    }
    return names;
}

} // namespace

void FtpClient::startTransfer(const QString& verb, const QString& argument, DataMaker makeData)
{
    dropData();
    m_transferVerb = verb;
    m_transferArgument = argument;
    m_makeData = std::move(makeData);
    if (!isSafeFtpArgument(argument))
        return sendCommand(verb, argument, {}); // refused before anything is sent
    if (!isConnected())
        return fail(whyNotConnected(), false, true);
    renewData();
    if (m_passive)
        openPassive();
    else
        openActive();
}

// Every attempt at a transfer has a data connection of its own, so nothing an earlier attempt's
// connection did (an early close above all) is ever taken for this one's data.
void FtpClient::renewData()
{
    dropData();
    m_transferSent = false;
    m_transferReplied = false;
    m_transferDataDone = false;
    m_dataClosedEarly = false;
    m_data = m_makeData();
    if (m_protected)
        m_data->protect(secureSocket()->sslConfiguration(), m_login.host.trimmed(),
            m_certificate.value_or(QSslCertificate()));
    connect(m_data, &FtpDataConnection::done, this, &FtpClient::onDataDone);
    connect(m_data, &FtpDataConnection::opened, this, &FtpClient::watch);
    connect(m_data, &FtpDataConnection::progressed, this, &FtpClient::onDataProgress);
    // After a broken data connection the server's next replies belong to it: the control
    // connection is no use any more. A data connection refused or broken is often the first
    // sign of a server dropping the session, so another connection may take the file; a file
    // over the limit or a full disk would fail there alike.
    connect(m_data, &FtpDataConnection::failed, this, [this](const QString& text, bool lost) {
        if (!m_transferSent && lost && m_data && m_data->bytesMoved() == 0) {
            m_dataClosedEarly = true;
            return;
        }
        failAndDrop(text, false, lost);
    });
}

// A data connection that ends before its transfer was asked for carries no data of it.
void FtpClient::onDataDone()
{
    if (!m_transferSent) {
        m_dataClosedEarly = true;
        return;
    }
    m_transferDataDone = true;
    finishTransferIfDone();
}

void FtpClient::onDataProgress()
{
    watch();
    if (!m_transferSent && m_transferVerb != u"STOR" && m_data && m_data->bytesMoved() > 0)
        failAndDrop(EarlyDataText, false, true);
}

// Nothing has travelled on the attempt's data connection, so another may serve the transfer.
bool FtpClient::dataUnused() const
{
    return m_data && (!m_data->isOpen() || m_dataClosedEarly) && m_data->bytesMoved() == 0;
}

void FtpClient::openActive()
{
    if (!m_data->listen(m_socket->localAddress(), m_socket->peerAddress()))
        return fail(m_data->errorText());
    sendDataCommand(
        QStringLiteral("PORT"), QString::fromLatin1(m_data->portArgument()), [](const FtpReply&) {},
        [this](const FtpReply& refusal) { activeRefused(refusal); });
}

void FtpClient::activeRefused(const FtpReply& refusal)
{
    m_activeFailed = true;
    if (m_passiveFailed || !dataUnused())
        return fail(noDataConnectionText(refusal));
    learnPassive();
    renewData();
    openPassive();
}

// Passive refused, where active has not failed on this connection yet: it is tried once, and
// what works is what the next connections use.
void FtpClient::passiveRefused(const FtpReply& refusal)
{
    m_passiveFailed = true;
    if (m_activeFailed || !dataUnused())
        return fail(noDataConnectionText(refusal));
    m_passive = false;
    m_activeAfterPassive = true;
    renewData();
    openActive();
}

QString FtpClient::noDataConnectionText(const FtpReply& refusal) const
{
    if (m_activeFailed && m_passiveFailed)
        return QStringLiteral("Сервер FTP не открывает соединение для данных ни в пассивном режиме (EPSV, PASV), ни "
                              "в активном (PORT). Ответ сервера: %1")
            .arg(refusal.text());
    return QStringLiteral("Сервер FTP не открыл соединение для данных. Ответ сервера: %1").arg(refusal.text());
}

void FtpClient::openPassive()
{
    if (m_epsvRefused)
        return askPasv();
    sendDataCommand(
        QStringLiteral("EPSV"), QString(),
        [this](const FtpReply& reply) {
            const std::optional<quint16> port = extendedPassivePort(reply);
            if (!port)
                return failAndDrop(QStringLiteral("Сервер FTP прислал непонятный ответ на EPSV: %1").arg(reply.text()));
            m_data->connectTo(m_socket->peerAddress(), *port);
        },
        [this](const FtpReply&) {
            m_epsvRefused = true;
            askPasv();
        });
}

void FtpClient::askPasv()
{
    sendDataCommand(
        QStringLiteral("PASV"), QString(),
        [this](const FtpReply& reply) {
            const std::optional<quint16> port = passivePort(reply);
            if (!port)
                return failAndDrop(QStringLiteral("Сервер FTP прислал непонятный ответ на PASV: %1").arg(reply.text()));
            m_data->connectTo(m_socket->peerAddress(), *port);
        },
        [this](const FtpReply& reply) {
            if (reply.code == 421)
                return failByReply(reply);
            passiveRefused(reply);
        });
}

// A passive data command the server took once it takes again, so nothing waits for its
// answer: the transfer command follows at once. Servers answer a transfer command without a
// data connection in their own ways (some with "150" and a wait), so a first one waits; and
// PORT always does, as some servers answer it only once they have reached us, after they
// have answered what came behind it.
void FtpClient::sendDataCommand(const QString& verb, const QString& argument, std::function<void(const FtpReply&)> taken,
    std::function<void(const FtpReply&)> refused)
{
    const bool together = m_dataCommandTaken && m_passive;
    sendCommand(verb, argument,
        [this, together, taken = std::move(taken), refused = std::move(refused)](const FtpReply& reply) {
            if (reply.isPreliminary())
                return;
            if (!reply.isPositive()) {
                // The transfer command on its way would be answered out of turn.
                if (together)
                    return failAndDrop(reply.text(), false, true);
                return refused(reply);
            }
            m_dataCommandTaken = true;
            taken(reply);
            if (!m_done || !isConnected())
                return;
            if (!together)
                sendTransferCommand();
        });
    if (together && m_done)
        sendTransferCommand();
}

void FtpClient::sendTransferCommand()
{
    m_transferSent = true;
    sendCommand(m_transferVerb, m_transferArgument, [this](const FtpReply& reply) { onTransferReply(reply); });
}

void FtpClient::learnPassive()
{
    if (m_passive)
        return;
    m_passive = true;
    m_dataCommandTaken = false;
    emit passiveLearned();
}

void FtpClient::onTransferReply(const FtpReply& reply)
{
    // The server goes on as if the connection that ended early carried this transfer.
    if (m_dataClosedEarly && (reply.isPreliminary() || reply.isPositive()))
        return failAndDrop(BrokenDataText, false, true);
    if (reply.isPreliminary()) {
        if (m_data)
            m_data->serverReady();
        return;
    }
    if (reply.isPositive()) {
        m_transferReplied = true;
        if (m_data)
            m_data->serverReady(); // an answer without "150" first
        return finishTransferIfDone();
    }
    // The server could not reach us: nothing has travelled, so the same command goes again.
    if (reply.code == 425 && !m_passive && dataUnused())
        return activeRefused(reply);
    // Facts are extra: a server without them lists no states, and the operation goes on.
    if (m_listingWanted && m_statesWanted) {
        m_listing.clear();
        m_listingWanted = false;
        dropData();
        return succeed();
    }
    // Some servers call an empty folder an error; in a folder we know exists it is no more than that.
    if (m_listingWanted && m_folderKnown && (reply.code == 450 || reply.code == 550)) {
        m_listing.clear();
        m_listingWanted = false;
        dropData();
        return succeed();
    }
    failByReply(reply);
}

void FtpClient::finishTransferIfDone()
{
    if (!m_transferReplied || !m_transferDataDone)
        return;
    FtpResult result;
    if (m_listingWanted && m_statesWanted) {
        if (!m_facts || m_facts->overflowed())
            return fail(tooManyNamesText());
        result.folderStates = m_facts->takeStates();
    } else if (m_listingWanted) {
        const std::optional<QStringList> names = splitListing(m_listing, m_limits.listingNames);
        if (!names)
            return failAndDrop(tooManyNamesText());
        result.names = *names;
    }
    m_listingWanted = false;
    dropData();
    if (std::exchange(m_activeAfterPassive, false))
        emit activeLearned();
    succeed(result);
}

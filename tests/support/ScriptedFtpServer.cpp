/*
 * Plays the server side of an FTP dialogue on loopback sockets, driven by signals and timers of
 * the event loop. Bytes from the control connection gather in m_buffer, readCommands() cuts them
 * into lines, and answer() picks a scripted reply or a built-in one. PORT, EPSV and PASV settle
 * how the next data connection comes about, and a transfer command after them opens it through
 * withDataSocket(). Replies are looked up when the command arrives, so a test can change the
 * script between commands.
 */
#include "support/ScriptedFtpServer.h"

#include "core/Cp1251.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

ScriptedFtpServer::ScriptedFtpServer(QObject* parent) : QObject(parent)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &ScriptedFtpServer::accept);
    // Port 0 lets the system choose a free port, which port() then reports.
    if (!m_listener.listen(QHostAddress::LocalHost, 0))
        qFatal("scripted FTP server cannot listen");
}

ScriptedFtpServer::~ScriptedFtpServer()
{
    // The socket is a child of m_listener and is destroyed after this body, when other members are
    // already gone. Without the disconnect its closing could still run the handlers that use them.
    if (m_control)
        m_control->disconnect(this);
}

void ScriptedFtpServer::accept()
{
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        // A client that closed its last session just before this one: that close is read first.
        QTimer::singleShot(10, this, [this, socket] { begin(socket); });
    }
}

void ScriptedFtpServer::begin(QTcpSocket* socket)
{
    // A closed socket stays in m_control until its deleteLater() takes effect, so the pointer
    // alone does not tell that a session is open.
    if (m_control && m_control->state() == QAbstractSocket::ConnectedState) {
        ++refusedSessions;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(busyGreeting);
        socket->disconnectFromHost();
        return;
    }
    ++sessions;
    m_control = socket;
    // Half a command left by the last session must not become the start of this one's first line.
    m_buffer.clear();
    connect(socket, &QTcpSocket::readyRead, this, &ScriptedFtpServer::readCommands);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        ++closedSessions;
        socket->deleteLater();
    });
    // With `endlessAfter` set to a command, the normal greeting goes out and the endless line
    // waits for that command.
    if (!endlessLine.isEmpty() && endlessAfter.isEmpty())
        pump(socket, endlessLine);
    else
        send(greeting);
}

void ScriptedFtpServer::send(const QByteArray& bytes)
{
    // Empty bytes send nothing, so an empty entry in `replies` leaves its command unanswered.
    if (m_control && !bytes.isEmpty())
        m_control->write(bytes);
}

void ScriptedFtpServer::readCommands()
{
    m_buffer += m_control->readAll();
    qsizetype end;
    // A read may bring several lines or part of one: from "TYPE I\r\nPA" the first is answered and
    // "PA" waits for its rest. During a hold, later lines stay in the buffer.
    while (!m_holding && (end = m_buffer.indexOf("\r\n")) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        rawCommands.append(line);
        commands.append(fromCp1251(line));
        // Emitted before the answer is chosen, so a directly connected slot can still change the
        // reply to this very command.
        emit commandReceived(commands.back());
        const QString word = fromCp1251(line.left(line.indexOf(' '))).toUpper();
        // The word is compared in upper case, a whole line exactly as received. m_holdUsed is not
        // reset, so a server object holds one command in its life.
        if (!holdWord.isEmpty() && (word == holdWord || commands.back() == holdWord) && !m_holdUsed) {
            m_holdUsed = true;
            m_holding = true;
            m_heldLine = line;
            emit held();
            return;
        }
        answer(line);
    }
}

void ScriptedFtpServer::release()
{
    if (!m_holding)
        return;
    // Cleared before readCommands(), whose loop does not run while it is set. Lines that came
    // during the hold are thus answered after the held one, in order.
    m_holding = false;
    answer(m_heldLine);
    if (m_control)
        readCommands();
}

// The script goes before the built-in answers: `endlessLine`, then `firstReplies`, then `replies`.
// A scripted word also loses its built-in effect: a reply set for "PASV" opens no listener, and
// one for "RETR" no data connection.
void ScriptedFtpServer::answer(const QByteArray& line)
{
    const qsizetype space = line.indexOf(' ');
    const QString word = fromCp1251(space < 0 ? line : line.left(space)).toUpper();
    const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
    if (!endlessLine.isEmpty() && word == endlessAfter)
        return pump(m_control, endlessLine);
    // take() removes the entry, so the second such command goes on to `replies` or the default.
    if (firstReplies.contains(word))
        return send(firstReplies.take(word));
    if (replies.contains(word))
        return send(replies.value(word));

    if (word == u"USER")
        return send("331 Password required\r\n");
    if (word == u"PASS")
        return send("230 Logged in\r\n");
    if (word == u"TYPE")
        return send("200 Type set to I\r\n");
    if (word == u"SYST")
        return send("215 UNIX Type: L8\r\n");
    if (word == u"CWD")
        return send("250 Folder changed\r\n");
    if (word == u"MKD")
        return send("257 \"" + argument + "\" created\r\n");
    if (word == u"DELE")
        return send("250 Deleted\r\n");
    if (word == u"PORT") {
        const QList<QByteArray> parts = argument.split(',');
        if (parts.size() != 6)
            return send("501 Bad PORT\r\n");
        m_dataAddress = QHostAddress(QString::fromLatin1(parts[0] + '.' + parts[1] + '.' + parts[2] + '.' + parts[3]));
        m_dataPort = quint16(parts[4].toUInt() * 256 + parts[5].toUInt());
        m_passive = false;
        if (portConnectsThenRefuses) {
            auto* probe = new QTcpSocket(this);
            connect(probe, &QTcpSocket::connected, probe, [this, probe] {
                // The probe closes first and the 425 follows 20 ms later, so the refusal comes
                // after the connection.
                probe->disconnectFromHost();
                QTimer::singleShot(20, this, [this] { send("425 Can't open data connection\r\n"); });
            });
            connect(probe, &QTcpSocket::disconnected, probe, &QObject::deleteLater);
            probe->connectToHost(m_dataAddress, m_dataPort);
            return;
        }
        return send("200 PORT ok\r\n");
    }
    if (word == u"EPSV") {
        listenPassive();
        return send(
            "229 Entering Extended Passive Mode (|||" + QByteArray::number(m_passiveListener.serverPort()) + "|)\r\n");
    }
    if (word == u"PASV") {
        listenPassive();
        const quint16 port = m_passiveListener.serverPort();
        // Port 50000 is announced as "195,80", since 195 * 256 + 80 = 50000. `pasvAddress` changes
        // only this text: the listener stays on the loopback address.
        return send("227 Entering Passive Mode (" + pasvAddress + ',' + QByteArray::number(port >> 8) + ','
                    + QByteArray::number(port & 0xFF) + ")\r\n");
    }
    if (word == u"NLST") {
        if (!endlessListing.isEmpty())
            return sendData(endlessListing, {}, -1, Data::Endless);
        return sendData(listing, "226 Listing sent\r\n", -1, Data::Whole);
    }
    if (word == u"MLSD" && !factListing.isEmpty())
        return sendData(factListing, "226 Listing sent\r\n", -1, Data::Whole);
    if (word == u"RETR") {
        // The name must equal a key of `files` as sent, since CWD is answered but not remembered.
        const QString name = fromCp1251(argument);
        if (!files.contains(name))
            return send("550 " + argument + ": No such file\r\n");
        return sendData(files.value(name), retrFinalReply, dropRetrAfter, retrData);
    }
    if (word == u"STOR")
        return receiveData(fromCp1251(argument));
    send("502 Not implemented\r\n");
}

void ScriptedFtpServer::listenPassive()
{
    // Each EPSV or PASV gets a new listener, and a port announced earlier but not used stops
    // listening.
    m_passiveListener.close();
    if (!m_passiveListener.listen(QHostAddress::LocalHost, 0))
        qFatal("scripted FTP server cannot listen for data");
    m_passive = true;
}

// Hands `ready` a connected data socket, at once or when the connection is made; if none is made,
// `ready` does not run.
void ScriptedFtpServer::withDataSocket(std::function<void(QTcpSocket*)> ready)
{
    if (!m_passive) {
        auto* data = new QTcpSocket(this);
        connect(data, &QTcpSocket::connected, this, [data, ready] { ready(data); });
        data->connectToHost(m_dataAddress, m_dataPort);
        return;
    }
    const auto take = [this, ready] {
        QTcpSocket* data = m_passiveListener.nextPendingConnection();
        data->setParent(this);
        m_passiveListener.close();
        ready(data);
    };
    if (m_passiveListener.hasPendingConnections())
        return take();
    auto* once = new QObject(this);
    // Deleting `once` ends this connection to the signal, so a later transfer's socket does not
    // reach this transfer's `ready`.
    connect(&m_passiveListener, &QTcpServer::newConnection, once, [once, take] {
        delete once;
        take();
    });
}

// Writes `chunk` again and again, as fast as the peer takes it, until the connection goes.
void ScriptedFtpServer::pump(QTcpSocket* socket, const QByteArray& chunk)
{
    // The limit keeps unsent data near 256 KiB when the peer reads slowly; bytesWritten then tops
    // it up. `chunk` must not be empty, or the loop would never reach the limit.
    const auto refill = [socket, chunk] {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024)
            socket->write(chunk);
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    refill();
}

void ScriptedFtpServer::sendData(const QByteArray& bytes, const QByteArray& finalReply, qsizetype dropAfter, Data mode)
{
    send("150 Opening data connection\r\n");
    if (mode == Data::NeverOpened)
        return;
    withDataSocket([this, bytes, finalReply, dropAfter, mode](QTcpSocket* data) {
        // The final reply waits until the data connection has closed, which happens after the
        // pending bytes are written.
        const auto finish = [this, data, finalReply] {
            connect(data, &QTcpSocket::disconnected, this, [this, data, finalReply] {
                send(finalReply);
                data->deleteLater();
            });
            data->disconnectFromHost();
        };
        // With `dropAfter` 10, ten bytes go out and both connections close without a final reply;
        // 0 sends none of the file, and -1 turns this off.
        if (dropAfter >= 0) {
            data->write(bytes.left(dropAfter));
            data->flush();
            data->disconnectFromHost();
            if (m_control) {
                m_control->flush();
                m_control->disconnectFromHost();
            }
            return;
        }
        switch (mode) {
        case Data::NeverOpened:
        case Data::Silent:
            return;
        case Data::StallAfter:
            data->write(bytes.left(stallAfter));
            return;
        case Data::Endless:
            return pump(data, bytes);
        case Data::Trickle: {
            auto* timer = new QTimer(data);
            auto sent = std::make_shared<qsizetype>(0);
            // For 250 bytes and `trickleBytes` 100, the ticks send 100, 100 and 50; the count is
            // then 300 and the transfer finishes. The timer belongs to the data socket and ends
            // with it.
            connect(timer, &QTimer::timeout, data, [this, data, bytes, sent, timer, finish] {
                data->write(bytes.mid(*sent, trickleBytes));
                *sent += trickleBytes;
                if (*sent >= bytes.size()) {
                    timer->stop();
                    finish();
                }
            });
            timer->start(trickleMs);
            return;
        }
        case Data::Whole:
            data->write(bytes);
            return finish();
        }
    });
}

void ScriptedFtpServer::receiveData(const QString& name)
{
    send("150 Ready to receive\r\n");
    // Replaces an earlier upload of that name, and leaves an entry even when no bytes follow.
    stored.insert(name, QByteArray());
    withDataSocket([this, name](QTcpSocket* data) {
        connect(data, &QTcpSocket::readyRead, this, [this, data, name] { stored[name] += data->readAll(); });
        connect(data, &QTcpSocket::disconnected, this, [this, data, name] {
            // The last bytes are taken before the 226, so `stored` is complete when the client
            // reads that reply.
            stored[name] += data->readAll();
            send("226 Stored\r\n");
            data->deleteLater();
        });
        // Bytes that came before readyRead was connected would otherwise wait for the next signal.
        stored[name] += data->readAll();
    });
}

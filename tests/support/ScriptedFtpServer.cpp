#include "support/ScriptedFtpServer.h"

#include "core/Cp1251.h"

#include <QTcpSocket>

ScriptedFtpServer::ScriptedFtpServer(QObject* parent) : QObject(parent)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &ScriptedFtpServer::accept);
    if (!m_listener.listen(QHostAddress::LocalHost, 0))
        qFatal("scripted FTP server cannot listen");
}

ScriptedFtpServer::~ScriptedFtpServer()
{
    if (m_control)
        m_control->disconnect(this);
}

void ScriptedFtpServer::accept()
{
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        ++sessions;
        m_control = socket;
        m_buffer.clear();
        connect(socket, &QTcpSocket::readyRead, this, &ScriptedFtpServer::readCommands);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++closedSessions;
            socket->deleteLater();
        });
        send(greeting);
    }
}

void ScriptedFtpServer::send(const QByteArray& bytes)
{
    if (m_control && !bytes.isEmpty())
        m_control->write(bytes);
}

void ScriptedFtpServer::readCommands()
{
    m_buffer += m_control->readAll();
    qsizetype end;
    while (!m_holding && (end = m_buffer.indexOf("\r\n")) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        rawCommands.append(line);
        commands.append(fromCp1251(line));
        emit commandReceived(commands.back());
        const QString word = fromCp1251(line.left(line.indexOf(' '))).toUpper();
        if (!holdWord.isEmpty() && word == holdWord && !m_holdUsed) {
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
    m_holding = false;
    answer(m_heldLine);
    if (m_control)
        readCommands();
}

void ScriptedFtpServer::answer(const QByteArray& line)
{
    const qsizetype space = line.indexOf(' ');
    const QString word = fromCp1251(space < 0 ? line : line.left(space)).toUpper();
    const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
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
        return send("200 PORT ok\r\n");
    }
    if (word == u"NLST")
        return sendData(listing, "226 Listing sent\r\n", -1);
    if (word == u"RETR") {
        const QString name = fromCp1251(argument);
        if (!files.contains(name))
            return send("550 " + argument + ": No such file\r\n");
        return sendData(files.value(name), retrFinalReply, dropRetrAfter);
    }
    if (word == u"STOR")
        return receiveData(fromCp1251(argument));
    send("502 Not implemented\r\n");
}

void ScriptedFtpServer::sendData(const QByteArray& bytes, const QByteArray& finalReply, qsizetype dropAfter)
{
    send("150 Opening data connection\r\n");
    auto* data = new QTcpSocket(this);
    connect(data, &QTcpSocket::connected, this, [this, data, bytes, finalReply, dropAfter] {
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
        data->write(bytes);
        data->disconnectFromHost();
        connect(data, &QTcpSocket::disconnected, this, [this, data, finalReply] {
            send(finalReply);
            data->deleteLater();
        });
        if (data->state() == QAbstractSocket::UnconnectedState) {
            send(finalReply);
            data->deleteLater();
        }
    });
    data->connectToHost(m_dataAddress, m_dataPort);
}

void ScriptedFtpServer::receiveData(const QString& name)
{
    send("150 Ready to receive\r\n");
    auto* data = new QTcpSocket(this);
    stored.insert(name, QByteArray());
    connect(data, &QTcpSocket::readyRead, this, [this, data, name] { stored[name] += data->readAll(); });
    connect(data, &QTcpSocket::disconnected, this, [this, data, name] {
        stored[name] += data->readAll();
        send("226 Stored\r\n");
        data->deleteLater();
    });
    data->connectToHost(m_dataAddress, m_dataPort);
}

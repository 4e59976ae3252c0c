#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

// One reply of the server: its three-digit code and its text lines (codes stripped).
struct FtpReply {
    int code = 0;
    QStringList lines;

    bool isPreliminary() const { return code >= 100 && code < 200; }
    bool isPositive() const { return code >= 200 && code < 300; }
    bool isIntermediate() const { return code >= 300 && code < 400; }

    // What the user is shown when the reply refuses a command.
    QString text() const;
};

// Cuts the bytes of the control connection into replies, single- and multi-line, as the
// protocol defines them. A line longer than LongestLine characters, or one that is no reply,
// is a Failure: the connection cannot be trusted after it.
class FtpReplyReader {
public:
    static constexpr qsizetype LongestLine = 16384;

    // Takes the next bytes and returns the replies they complete.
    QList<FtpReply> append(QByteArrayView bytes);

private:
    void takeLine(QByteArrayView line, QList<FtpReply>& complete);

    QByteArray m_pending;          // bytes after the last line end
    std::optional<FtpReply> m_open; // a multi-line reply still waiting for its last line
};

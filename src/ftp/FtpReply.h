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

    // What the user is shown when the reply refuses a command: its last lines, cut short.
    QString text() const;
};

// Server text as a box or a label may show it: control characters as "?", at most the last
// ShownLines lines and the last ShownCharacters characters.
QString shownServerText(const QString& text);
inline constexpr qsizetype ShownLines = 10;
inline constexpr qsizetype ShownCharacters = 1000;

// Cuts the bytes of the control connection into replies, single- and multi-line, as the
// protocol defines them. A line longer than LongestLine characters, a reply longer than
// LongestReply bytes, or a line that is no reply, is a Failure: the connection cannot be
// trusted after it.
class FtpReplyReader {
public:
    static constexpr qsizetype LongestLine = 16384;
    static constexpr qsizetype LongestReply = qsizetype(64) * 1024;

    // Takes the next bytes and returns the replies they complete.
    QList<FtpReply> append(QByteArrayView bytes);

private:
    void takeLine(QByteArrayView line, QList<FtpReply>& complete);

    QByteArray m_pending;           // bytes after the last line end
    std::optional<FtpReply> m_open; // a multi-line reply still waiting for its last line
    qsizetype m_openBytes = 0;
};

/*
 * Cuts the server's control bytes into replies and makes their text fit to show. Bytes may arrive
 * in pieces of any size, so the reader keeps an unfinished line in m_pending and an unfinished
 * multi-line reply in m_open between calls. append() finds the line ends, and takeLine() decides
 * what each line means to the reply under way.
 */
#include "ftp/FtpReply.h"

#include "core/Cp1251.h"
#include "core/Failure.h"
#include "ftp/FtpLimits.h"

namespace {

Failure overlongLine()
{
    return Failure(
        QStringLiteral("Сервер FTP прислал строку ответа длиннее %1 символов.").arg(FtpReplyReader::LongestLine));
}

// The code of a line that starts with three digits, or -1.
int codeOf(QByteArrayView line)
{
    if (line.size() < 3)
        return -1;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
    }
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

} // namespace

QString shownServerText(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (lines.size() > ShownLines)
        lines = lines.mid(lines.size() - ShownLines);
    QString shown = lines.join(u'\n');
    for (QChar& c : shown) {
        if (c != u'\n' && isControl(c))
            c = u'?';
    }
    // The ellipsis counts towards the limit: one character plus the last 999.
    if (shown.size() > ShownCharacters)
        shown = QStringLiteral("…") + shown.right(ShownCharacters - 1);
    return shown;
}

QString FtpReply::text() const
{
    // Blank lines at the end would use up the few lines shown. A reply without any text is shown
    // by its code, such as "550".
    QStringList kept = lines;
    while (kept.size() > 1 && kept.back().trimmed().isEmpty())
        kept.removeLast();
    const QString joined = kept.join(u'\n').trimmed();
    return joined.isEmpty() ? QString::number(code) : shownServerText(joined);
}

QList<FtpReply> FtpReplyReader::append(QByteArrayView bytes)
{
    QList<FtpReply> complete;
    m_pending.append(bytes);
    qsizetype start = 0;
    while (true) {
        const qsizetype lineEnd = m_pending.indexOf('\n', start);
        if (lineEnd < 0)
            break;
        qsizetype textEnd = lineEnd;
        if (textEnd > start && m_pending[textEnd - 1] == '\r')
            --textEnd;
        takeLine(QByteArrayView(m_pending).sliced(start, textEnd - start), complete);
        start = lineEnd + 1;
    }
    // takeLine() is given views into m_pending, so the handled lines may be removed only after the
    // loop.
    m_pending.remove(0, start);
    // A CR may still be waiting for its LF; anything beyond that is already too long.
    const qsizetype waiting = m_pending.endsWith('\r') ? m_pending.size() - 1 : m_pending.size();
    if (waiting > LongestLine)
        throw overlongLine();
    return complete;
}

void FtpReplyReader::takeLine(QByteArrayView line, QList<FtpReply>& complete)
{
    if (line.size() > LongestLine)
        throw overlongLine();
    const int code = codeOf(line);
    // A code counts only when the line ends after it or a space or hyphen follows: "2201 x" has
    // none.
    const bool hasCode = code >= 0 && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
    if (m_open) {
        // The 2 is for the line end, counted as CR LF even when only LF came. Empty lines thus add
        // up too, and a reply that never ends still reaches the limit.
        m_openBytes += line.size() + 2;
        if (m_openBytes > LongestReply)
            throw Failure(QStringLiteral("Сервер FTP прислал ответ длиннее %1.").arg(sizeText(LongestReply)));
        // Inside a multi-line reply only "code SP" ends it; every other line is text. Many
        // servers repeat "code-" on the inner lines: that prefix is no part of the text.
        const bool ownCode = hasCode && code == m_open->code;
        // A bare "220" closes an open 220 reply just as "220 text" does; "211 text" inside it is
        // kept whole as text.
        const bool last = ownCode && (line.size() == 3 || line[3] == ' ');
        m_open->lines.append(fromCp1251(!ownCode ? line : line.size() > 4 ? line.sliced(4) : QByteArrayView()));
        if (last) {
            complete.append(*m_open);
            m_open.reset();
        }
        return;
    }
    if (!hasCode)
        throw Failure(QStringLiteral("Сервер FTP прислал непонятный ответ: %1").arg(shownServerText(fromCp1251(line))));
    FtpReply reply;
    reply.code = code;
    reply.lines.append(fromCp1251(line.size() > 4 ? line.sliced(4) : QByteArrayView()));
    // The hyphen opens a multi-line reply, handed over once its closing line arrives, perhaps in a
    // later append().
    if (line.size() > 3 && line[3] == '-') {
        m_open = reply;
        m_openBytes = line.size() + 2;
    } else
        complete.append(reply);
}

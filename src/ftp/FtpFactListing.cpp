/*
 * Turns the bytes of an MLSD answer into a table from file name to modification time and size.
 * Written chunks are cut at line feeds; a tail without one waits in m_partial until the next
 * chunk, or takeStates(), completes it. Each line is then split into facts and a name, and only a
 * plain file with a known state enters the table. takeStates() belongs after the last write, since
 * it empties both the partial line and the table.
 */
#include "ftp/FtpFactListing.h"

#include "core/Cp1251.h"

namespace {

// Whole seconds, as every server gives at least; fractions some add to one answer and not
// to the other.
QString wholeSeconds(QByteArrayView time)
{
    const qsizetype dot = time.indexOf('.');
    const QByteArrayView seconds = dot < 0 ? time : time.first(dot);
    // "20260101120000.123" has been cut to its 14 digits here; another length or a non-digit gives
    // an empty time.
    if (seconds.size() != 14)
        return QString();
    for (char c : seconds)
        if (c < '0' || c > '9')
            return QString();
    return QString::fromLatin1(seconds);
}

} // namespace

FtpFactListing::FtpFactListing(qsizetype mostNames, QObject* parent) : QIODevice(parent), m_mostNames(mostNames)
{
    open(QIODevice::WriteOnly);
}

QHash<QString, ServerFileState> FtpFactListing::takeStates()
{
    // The exchanged array lives until the call returns, so the view into it stays valid although
    // m_partial is already empty.
    if (!m_partial.isEmpty())
        takeLine(std::exchange(m_partial, {}));
    return std::exchange(m_states, {});
}

qint64 FtpFactListing::readData(char*, qint64)
{
    return -1;
}

qint64 FtpFactListing::writeData(const char* data, qint64 size)
{
    const QByteArrayView chunk(data, size);
    qsizetype start = 0;
    while (start < chunk.size()) {
        const qsizetype end = chunk.indexOf('\n', start);
        if (end < 0) {
            m_partial += chunk.sliced(start);
            break;
        }
        // A line that lies whole in one chunk is read in place; only one split between chunks is
        // joined in m_partial, as "ab" and then "c\n" make "abc".
        if (m_partial.isEmpty()) {
            takeLine(chunk.sliced(start, end - start));
        } else {
            m_partial += chunk.sliced(start, end - start);
            takeLine(std::exchange(m_partial, {}));
        }
        start = end + 1;
    }
    return size;
}

void FtpFactListing::takeLine(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return;
    // The count takes in each line with a space, folders too, not just the files kept. With a
    // bound of 2 the third such line sets the flag and is dropped.
    if (m_names == m_mostNames) {
        m_overflowed = true;
        return;
    }
    ++m_names;
    ServerFileState state;
    bool file = false;
    QByteArrayView facts = line.first(space);
    while (!facts.isEmpty()) {
        const qsizetype semicolon = facts.indexOf(';');
        const QByteArrayView fact = semicolon < 0 ? facts : facts.first(semicolon);
        facts = semicolon < 0 ? QByteArrayView() : facts.sliced(semicolon + 1);
        const qsizetype equals = fact.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = fact.first(equals).toByteArray().toLower();
        const QByteArrayView value = fact.sliced(equals + 1);
        if (key == "type") {
            file = value.compare("file", Qt::CaseInsensitive) == 0;
        } else if (key == "modify") {
            state.modified = wholeSeconds(value);
        } else if (key == "size") {
            // A size that is no number, or is negative, becomes -1 rather than 0, which would pass
            // for an empty file.
            bool ok = false;
            const qint64 size = value.toLongLong(&ok);
            state.size = ok && size >= 0 ? size : -1;
        }
    }
    // The name is everything after the first space, so "type=file;size=12; a b.txt" keeps the
    // space inside "a b.txt".
    if (file && state.isKnown())
        m_states.insert(fromCp1251(line.sliced(space + 1)), state);
}

QHash<QString, ServerFileState> folderStatesOf(QByteArrayView listing, qsizetype mostNames)
{
    FtpFactListing stream(mostNames);
    stream.write(listing.data(), listing.size());
    return stream.takeStates();
}

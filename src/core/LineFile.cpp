/*
 * Reads and writes text files of one value per line in code page 1251. The reader loads the whole
 * file at once, and readLine() moves m_position towards m_end, which setBytes() fixes beforehand.
 */
#include "core/LineFile.h"

#include "core/Cp1251.h"
#include "core/LineList.h"
#include "core/SafeWrite.h"

namespace {
constexpr char endOfFileMark = 26;
}

LineFileReader::LineFileReader(const QString& path, qint64 bound)
{
    setBytes(readWholeFile(path, OpenErrors::LineFile, bound));
}

LineFileReader LineFileReader::fromBytes(const QByteArray& bytes)
{
    LineFileReader reader;
    reader.setBytes(bytes);
    return reader;
}

void LineFileReader::setBytes(QByteArray bytes)
{
    m_bytes = std::move(bytes);
    m_position = 0;
    // Byte 26 ends the text wherever it stands, even in the middle of a line; what follows it is
    // not read.
    m_end = m_bytes.indexOf(endOfFileMark);
    if (m_end < 0)
        m_end = m_bytes.size();
}

QString LineFileReader::readLine()
{
    if (atEnd())
        return QString();
    qsizetype lineEnd = m_bytes.indexOf('\n', m_position);
    qsizetype next = lineEnd + 1;
    // The last line may lack its LF, or the next LF may lie behind the end mark.
    if (lineEnd < 0 || lineEnd > m_end) {
        lineEnd = m_end;
        next = m_end;
    }
    qsizetype textEnd = lineEnd;
    // A CR is dropped only before a real LF: "ab\r\n" gives "ab", while "ab\r" at the end of the
    // text keeps its CR.
    if (textEnd > m_position && m_bytes[textEnd - 1] == '\r' && lineEnd < m_end)
        --textEnd;
    const QString line = fromCp1251(QByteArrayView(m_bytes.constData() + m_position, textEnd - m_position));
    m_position = next;
    return line;
}

QByteArray formatLineFile(const QStringList& values)
{
    return formatLineList(values); // the same bytes: every value followed by CR LF
}

void writeLineFile(const QString& path, const QStringList& values)
{
    replaceFile(path, formatLineFile(values), WriteErrors::LineFile);
}

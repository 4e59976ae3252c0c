#include "core/RecordFile.h"

#include "core/FileErrors.h"

RecordFileReader::RecordFileReader(const QString& path) : m_file(path)
{
    // Unbuffered: records are read whole or passed by, and a buffer would only copy them once more.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw cannotOpenFile(path, lastSystemError());
}

QByteArray RecordFileReader::read(int size)
{
    QByteArray bytes = m_file.read(size);
    if (bytes.size() != size)
        throw streamReadError();
    return bytes;
}

QByteArray RecordFileReader::peek(int size)
{
    const qint64 position = m_file.pos();
    QByteArray bytes = read(size);
    m_file.seek(position);
    return bytes;
}

void RecordFileReader::skip(qint64 size)
{
    if (m_file.size() - m_file.pos() < size)
        throw streamReadError();
    m_file.seek(m_file.pos() + size);
}

Failure streamReadError()
{
    return Failure(QStringLiteral("Stream read error"));
}

#include "core/RecordFile.h"

#include "core/FileReading.h"

RecordFileReader::RecordFileReader(const QString& path) : m_file(path)
{
    // Unbuffered: records are read whole or passed by, and a buffer would only copy them once more.
    openForReading(m_file, OpenErrors::Stream, QIODevice::Unbuffered);
}

QByteArray RecordFileReader::read(int size)
{
    QByteArray bytes = m_file.read(size);
    if (bytes.size() != size)
        throw streamReadError();
    return bytes;
}

QByteArray RecordFileReader::readAt(qint64 offset, int size)
{
    if (!m_file.seek(offset))
        throw streamReadError();
    return read(size);
}

Failure streamReadError()
{
    return Failure(QStringLiteral("Stream read error"));
}

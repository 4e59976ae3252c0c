#include "core/RecordFile.h"

#include "core/FileReading.h"

RecordFileReader::RecordFileReader(const QString& path) : m_file(path)
{
    openForReading(m_file, OpenErrors::Stream);
}

QByteArray RecordFileReader::read(int size)
{
    QByteArray bytes = m_file.read(size);
    if (bytes.size() != size)
        throw streamReadError();
    return bytes;
}

Failure streamReadError()
{
    return Failure(QStringLiteral("Stream read error"));
}

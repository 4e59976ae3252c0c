#include "core/RecordFile.h"

#include "core/FileErrors.h"

RecordFileReader::RecordFileReader(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw cannotOpenFile(path, lastSystemError());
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

/*
 * Reads and writes numbers in byte records in little-endian order, whatever the machine's own
 * order. The record must already hold offset + sizeof(T) bytes, as writing does not lengthen it.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstring>

// Record fields are read and written at explicit offsets, never by casting structs.
template <typename T>
T readLittleEndian(const QByteArray& record, int offset)
{
    return qFromLittleEndian<T>(record.constData() + offset);
}

template <typename T>
void writeLittleEndian(QByteArray& record, int offset, T value)
{
    qToLittleEndian<T>(value, record.data() + offset);
}

inline double readDouble(const QByteArray& record, int offset)
{
    const quint64 bits = readLittleEndian<quint64>(record, offset);
    double value;
    // The bits are copied, not converted, so the double comes back exactly as stored.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void writeDouble(QByteArray& record, int offset, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian<quint64>(record, offset, bits);
}

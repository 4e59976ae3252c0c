/*
 * Reads and writes length-prefixed text inside a fixed record, which must already reach offset +
 * capacity.
 */
#include "core/ShortText.h"

#include "core/Cp1251.h"

#include <algorithm>

QString readShortText(const QByteArray& record, int offset, int capacity)
{
    // Without the unsigned cast, a length byte of 200 would read as -56 and slip under the limit.
    const int length = std::min<int>(static_cast<unsigned char>(record.at(offset)), capacity);
    return fromCp1251(QByteArrayView(record.constData() + offset + 1, length));
}

void writeShortText(QByteArray& record, int offset, int capacity, QStringView text)
{
    QByteArray bytes = toCp1251(text);
    if (bytes.size() > capacity)
        bytes.truncate(capacity);
    record[offset] = static_cast<char>(bytes.size());
    std::copy(bytes.cbegin(), bytes.cend(), record.begin() + offset + 1);
}

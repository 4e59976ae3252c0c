#include "core/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr char substitute = 0x1A;
}

QByteArray toCp1251(QStringView text)
{
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // The codec writes one byte per code point and marks what 1251 cannot hold with
    // byte 26; such characters are stored as "?", as other copies of the program do.
    qsizetype b = 0;
    for (qsizetype i = 0; i < text.size() && b < bytes.size(); ++i, ++b) {
        char32_t codePoint = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (bytes[b] == substitute && codePoint != 0x1A)
            bytes[b] = '?';
    }
    return bytes;
}

QString fromCp1251(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

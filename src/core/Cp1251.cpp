#include "core/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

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

namespace {

// Every byte of code page 1251 is one character of its own: the codec's answer for each byte,
// asked once, decodes any text, and far faster than asking the codec per field.
const std::array<char16_t, 256>& decodingTable()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> characters{};
        QStringDecoder decoder("windows-1251");
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            characters[static_cast<size_t>(byte)] = decoded.size() == 1 ? decoded.front().unicode() : u'\uFFFD';
        }
        return characters;
    }();
    return table;
}

} // namespace

QString fromCp1251(QByteArrayView bytes)
{
    const auto& table = decodingTable();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table[static_cast<unsigned char>(bytes[i])]);
    return text;
}

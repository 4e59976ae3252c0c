// Code page 1251 both ways: any bytes decoded, any UTF-16 text encoded, and encoding is stable.
#include "FuzzSupport.h"

#include "core/Cp1251.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString decoded = fromCp1251(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size());
    const QByteArray encoded = toCp1251(decoded);
    FUZZ_CHECK(encoded.size() == bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        FUZZ_CHECK(encoded[i] == bytes[i] || decoded[i] == QChar(0xFFFD));

    // The same bytes as UTF-16 text, lone surrogates and all.
    const QString text(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    const QByteArray stored = toCp1251(text);
    FUZZ_CHECK(stored.size() <= text.size());
    FUZZ_CHECK(toCp1251(fromCp1251(stored)) == stored);
    return 0;
}

// Number texts, against the reference rule: a number to text as the C library's digits laid out
// by the general format, and text to number to text and back to the same number.
#include "FuzzSupport.h"

#include "core/TextConversions.h"
#include "support/ReferenceRealText.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value)) {
            const QString text = realToText(value);
            FUZZ_CHECK(text == referenceRealToText(value, u','));
            // Found here: near the largest double, 15 digits once rounded past it and the text
            // did not read back (see the merit-table test).
            FUZZ_CHECK(realToText(textToReal(text)) == text);
        }
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const double value = textToReal(text);
        if (std::isfinite(value))
            FUZZ_CHECK(textToReal(realToText(value)) == textToReal(realToText(textToReal(realToText(value)))));
    } catch (const Failure&) {
    }
    try {
        const qint64 number = textToInt64(text);
        FUZZ_CHECK(textToInt64(QString::number(number)) == number);
    } catch (const Failure&) {
    }
    try {
        const qint32 number = textToInt32(text);
        FUZZ_CHECK(textToInt32(QString::number(number)) == number);
    } catch (const Failure&) {
    }
    return 0;
}

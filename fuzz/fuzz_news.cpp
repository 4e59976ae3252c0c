// The news file: decoded into the box's text, stored, decoded again to the same text.
#include "FuzzSupport.h"

#include "core/MemoText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = decodeMemoText(fuzz::bytesOf(data, size));
    FUZZ_CHECK(!text.contains(u'\r') && !text.contains(QChar(0)));
    // A byte the code page leaves undefined cannot come back as itself.
    if (!text.contains(QChar(0xFFFD)))
        FUZZ_CHECK(decodeMemoText(encodeMemoText(text)) == text);
    return 0;
}

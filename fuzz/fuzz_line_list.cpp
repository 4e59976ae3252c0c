// A line list (the catalogue): split into items, saved, split again into as many items.
#include "FuzzSupport.h"

#include "core/LineList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList items = parseLineList(fuzz::bytesOf(data, size));
    for (const QString& item : items)
        FUZZ_CHECK(!item.contains(u'\r') && !item.contains(u'\n') && !item.contains(QChar(0)));
    FUZZ_CHECK(parseLineList(formatLineList(items)).size() == items.size());
    return 0;
}

// A line file (crafts, loans, orders, settings): read line by line to its end, written, read again.
#include "FuzzSupport.h"

#include "core/LineFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LineFileReader reader = LineFileReader::fromBytes(fuzz::bytesOf(data, size));
    QStringList lines;
    while (!reader.atEnd()) {
        lines.append(reader.readLine());
        FUZZ_CHECK(qsizetype(lines.size()) <= qsizetype(size));
    }
    FUZZ_CHECK(reader.readLine().isEmpty()); // past the end: empty text, no error
    LineFileReader again = LineFileReader::fromBytes(formatLineFile(lines));
    QStringList reread;
    while (!again.atEnd())
        reread.append(again.readLine());
    FUZZ_CHECK(reread.size() == lines.size());
    return 0;
}

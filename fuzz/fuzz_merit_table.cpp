// The merit-point table: parsed, shown as rows, stored again, parsed again to the same entries.
#include "FuzzSupport.h"

#include "core/TextConversions.h"
#include "ledgers/MeritTable.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MeritTableContent content = parseMeritTable(fuzz::bytesOf(data, size));
    FUZZ_CHECK(qsizetype(content.entries.size()) == qsizetype(size) / MeritEntry::Size);
    const std::vector<QStringList> rows = meritRows(content.entries);
    const MeritTableContent again = parseMeritTable(formatMeritTable(content.entries));
    FUZZ_CHECK(!again.truncated && again.entries.size() == content.entries.size());
    for (size_t i = 0; i < again.entries.size(); ++i) {
        FUZZ_CHECK(again.entries[i].nick == content.entries[i].nick);
        const double points = content.entries[i].points;
        FUZZ_CHECK(again.entries[i].points == points || (std::isnan(points) && std::isnan(again.entries[i].points)));
    }
    // Saving the rows as shown: a cell that does not read as a number stops the save.
    try {
        meritEntriesFromRows(rows);
    } catch (const Failure&) {
    }
    return 0;
}

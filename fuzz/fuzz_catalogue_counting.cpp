// The catalogue's two files, indexed, then a counting of a fixed collection against them.
#include "FuzzSupport.h"

#include "catalogue/CatalogueIndex.h"
#include "core/LineList.h"
#include "tax/MeritCounting.h"

#include <algorithm>

// Feeds arbitrary names and values to the catalogue index, checks its lookups, then counts two
// members' entries against it. The application and the fixed regional settings are set up once
// here, before the first input, because the grid is a widget.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    const std::string names = provider.ConsumeRandomLengthString(size);
    const std::string values = provider.ConsumeRemainingBytesAsString();
    QStringList nameList = parseLineList(QByteArray::fromStdString(names));
    QStringList valueList = parseLineList(QByteArray::fromStdString(values));
    while (valueList.size() < nameList.size())
        valueList.append(QString());
    const auto catalogue = CatalogueIndex::of(nameList, valueList);
    for (qsizetype i = 0; i < catalogue->names.size(); ++i) {
        const std::span<const int> positions = catalogue->positionsOf(catalogue->names[i]);
        FUZZ_CHECK(std::find(positions.begin(), positions.end(), int(i)) != positions.end());
        FUZZ_CHECK(std::is_sorted(positions.begin(), positions.end()));
    }

    const QStringList members{QStringLiteral("Аня"), QStringLiteral("Боря")};
    // Each member hands in the first names of the catalogue and one it lacks.
    std::vector<TaxEntry> handedIn;
    for (qsizetype i = 0; i < std::min<qsizetype>(nameList.size(), 8); ++i)
        handedIn.push_back({nameList[i], QString::number(i + 1)});
    handedIn.push_back({QStringLiteral("нет в списке"), QStringLiteral("2")});
    handedIn.push_back({});
    std::vector<CountingMember> counted;
    for (const QString& nick : members)
        counted.push_back({nick, handedIn});
    StringGridModel grid(3);
    try {
        const CountingPlan plan = planCounting(*catalogue, counted, fuzz::bodyRows(grid));
        applyToMeritGrid(plan, grid);
        for (const PointsChange& change : plan.changes)
            FUZZ_CHECK(grid.cell(0, change.row) == change.nick);
    } catch (const Failure&) {
        // a value that is no number stops the counting before anything changes
        FUZZ_CHECK(!fuzz::hasEntries(grid));
    }
    return 0;
}

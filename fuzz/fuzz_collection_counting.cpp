// A collection file: read as the tax tab reads it, saved again, read again, then counted.
#include "FuzzSupport.h"

#include "catalogue/CatalogueIndex.h"
#include "tax/MeritCounting.h"
#include "tax/TaxCollection.h"

// Runs once, before any input, so that all inputs are read under the same fixed regional settings.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

namespace {

// Owns the blocks that the fuzz target later points into, so it must outlive those pointers.
struct Loaded {
    QByteArray header;
    TaxCollection collection;
    QStringList nicks;
};

// Throws on a file the tab refuses: more members than a collection holds, or a cut record.
std::unique_ptr<Loaded> load(const QString& path)
{
    auto loaded = std::make_unique<Loaded>();
    TaxCollectionReader reader(path);
    // Checked before any block is read, so a file with too many members is refused before the loop
    // asks for a slot past the limit.
    if (reader.blockCount() > TaxLimits::Members)
        throw Failure(QStringLiteral("too many members"));
    loaded->header = reader.readHeader();
    // Slots fill from 0 without holes, and nicks grows in step: nicks[i] is the nick of slot i,
    // and its size is the number of blocks read.
    for (int position = 0; !reader.atEnd(); ++position) {
        loaded->collection.slot(position) = reader.readBlock();
        loaded->nicks.append(loaded->collection.slot(position).nick());
    }
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only this first load may fail quietly, since arbitrary bytes are often no collection at all.
    std::unique_ptr<Loaded> first;
    try {
        first = load(fuzz::writeFile(QStringLiteral("collection"), fuzz::bytesOf(data, size)));
    } catch (const Failure&) {
        return 0;
    }
    // Points into the slots of `first` without copying them, in file order.
    std::vector<const TaxMemberBlock*> blocks;
    for (int position = 0; position < first->nicks.size(); ++position)
        blocks.push_back(&first->collection.slot(position));
    const QByteArray saved = TaxCollectionFile::format(first->header, TaxCollectionFile::countedMarker(first->header),
        TaxCollectionFile::comment(first->header), blocks);
    // Outside any try on purpose: a Failure here means the program's own saved file is refused,
    // and the uncaught exception ends the run as a finding.
    const std::unique_ptr<Loaded> again = load(fuzz::writeFile(QStringLiteral("saved"), saved));
    FUZZ_CHECK(again->nicks == first->nicks);
    FUZZ_CHECK(TaxCollectionFile::comment(again->header) == TaxCollectionFile::comment(first->header));

    StringGridModel grid(3);
    const auto catalogue =
        CatalogueIndex::of({QStringLiteral("Кожа"), QStringLiteral("Руда")}, {QStringLiteral("1,5"), QStringLiteral("2")});
    // Asked with the nicks in slot order, so each[position] belongs to again->nicks[position].
    const std::vector<std::vector<TaxEntry>> each = again->collection.entriesOfEach(again->nicks);
    std::vector<CountingMember> members;
    for (qsizetype position = 0; position < again->nicks.size(); ++position) {
        std::vector<TaxEntry> rows = each[size_t(position)];
        // A blank row closes every list, so even a member without entries reaches the counting
        // with one row.
        rows.push_back({});
        members.push_back({again->nicks[position], std::move(rows)});
    }
    try {
        // The plan is complete before the grid is touched, so a Failure thrown while planning
        // leaves the grid as it was made, which the check below relies on.
        applyToMeritGrid(planCounting(*catalogue, members, fuzz::bodyRows(grid)), grid);
    } catch (const Failure&) {
        // an empty nick with entries, a repeated nick or a bad quantity changes nothing
        FUZZ_CHECK(!fuzz::hasEntries(grid));
    }
    return 0;
}

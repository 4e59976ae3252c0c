/*
 * Prices a collection file block by block, giving each wanted member's points and, on request, the
 * rows behind them. readCreditedCollection checks the file, reads its header and passes the wanted
 * blocks to creditOf, which looks up each entry in the caller's CataloguePrices. Rows go straight
 * into the caller's vector, so a failure midway leaves those already added.
 */
#include "tax/CollectionCredits.h"

#include "core/ListOrder.h"
#include "core/RecordFile.h"
#include "tax/CataloguePrices.h"
#include "tax/TaxCollection.h"

#include <QFileInfo>

namespace {

BlockCredit creditOf(const TaxMemberBlock& block, const QString& collection, bool counted, CataloguePrices& prices,
    std::vector<HistoryRow>* rows)
{
    BlockCredit credit{block.nick(), 0.0};
    bool any = false;
    // Unused slots can lie between used ones, so the loop skips them and runs on to the last slot.
    for (int entry = 0; entry < TaxLimits::EntriesPerMember; ++entry) {
        if (!block.entryInUse(entry))
            continue;
        any = true;
        const qint32 quantity = block.entryQuantity(entry);
        EntryPrice price = prices.price(block.entryNameBytes(entry), quantity);
        // An entry without points adds nothing to the credit but still gets a row, with the note
        // in place of the points.
        if (price.points)
            credit.points += *price.points;
        if (rows)
            rows->push_back({collection, counted, block.entryName(entry), quantity, price.unitValue, price.points,
                std::move(price.note)});
    }
    // A block with no entry in use still leaves one row, so the member's presence in the
    // collection shows.
    if (!any && rows)
        rows->push_back({collection, counted, {}, 0, {}, {}, QStringLiteral("ничего не сдано")});
    return credit;
}

} // namespace

CollectionDay collectionDayOf(const QString& path, const QString& name)
{
    if (const std::optional<QDate> named = collectionDate(name))
        return {*named, false};
    return {QFileInfo(path).lastModified().date(), true};
}

CreditedCollection readCreditedCollection(const QString& path, const QString& name, CataloguePrices& prices,
    const std::function<bool(const QString& nick)>& wanted, std::vector<HistoryRow>* rows)
{
    TaxCollectionReader reader(path);
    reader.checkBlockCount(name);
    // This comes before any block is read, so a file that fails here has added no rows.
    if (!reader.wholeBlocks())
        throw streamReadError();
    CreditedCollection collection;
    collection.counted = TaxCollectionFile::countedMarker(reader.readHeader()) != 0;
    const qint64 blocks = reader.blockCount();
    for (qint64 index = 0; index < blocks; ++index) {
        if (wanted && !wanted(reader.nickAt(index)))
            continue;
        collection.blocks.push_back(creditOf(reader.blockAt(index), name, collection.counted, prices, rows));
    }
    return collection;
}

/*
 * Collects one member's rows and credits from the given collection files, in the order given. Each
 * file is read on its own: a failure lists it as unreadable with its message, and the loop goes on
 * to the next.
 */
#include "tax/CreditHistory.h"

#include "core/Failure.h"
#include "tax/CataloguePrices.h"

#include <QDir>

CreditHistory creditHistoryOf(const QString& nick, const QString& folderPath, const QStringList& fileNames,
    const CatalogueIndex& catalogue)
{
    CreditHistory history;
    CataloguePrices prices(catalogue);
    const QDir folder(folderPath);
    const auto isMember = [&nick](const QString& blockNick) { return blockNick == nick; };
    for (const QString& name : fileNames) {
        const QString path = folder.filePath(name);
        // What one collection added stays only when the whole file could be read.
        const size_t rowsBefore = history.rows.size();
        try {
            const CreditedCollection read = readCreditedCollection(path, name, prices, isMember, &history.rows);
            // No block with this nick means no rows were added either, so the file leaves no
            // trace.
            if (read.blocks.empty())
                continue;
            CollectionCredit& credit = history.credits.emplace_back(CollectionCredit{name, collectionDayOf(path, name)});
            // Several blocks with the same nick in one file add up to a single credit.
            for (const BlockCredit& block : read.blocks)
                credit.points += block.points;
            // Reached only after the read succeeded, so a failed file adds nothing to the total.
            history.total += credit.points;
        } catch (const Failure& failure) {
            history.rows.resize(rowsBefore);
            history.unreadable.push_back({name, failure.message()});
        }
    }
    return history;
}

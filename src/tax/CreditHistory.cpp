/*
 * Builds a member's history by scanning the given collection files and pricing each entry by the
 * current catalogue. creditHistoryOf goes file by file; addCollection finds the member's blocks,
 * addBlock makes a row for each entry in use, and CataloguePrices fills in its value or the note
 * why it has none. One price cache serves all the files. A file that fails is rolled back and
 * listed as unreadable, and the scan goes on.
 */
#include "tax/CreditHistory.h"

#include "core/Failure.h"
#include "core/RecordFile.h"
#include "tax/MeritCounting.h"
#include "tax/TaxCollection.h"

#include <QDir>

namespace {

// The catalogue's values read as numbers once per history, as a counting reads them.
class CataloguePrices {
public:
    explicit CataloguePrices(const CatalogueIndex& catalogue)
        : m_catalogue(catalogue), m_read(static_cast<size_t>(catalogue.values.size()))
    {}

    // The summed value of every position of the row's resource and what a counting adds for it
    // (value × quantity for each position), or why it adds nothing.
    void price(HistoryRow& row)
    {
        const std::span<const int> positions = m_catalogue.positionsOf(row.resource);
        if (positions.empty()) {
            row.note = QStringLiteral("нет в каталоге");
            return;
        }
        double unit = 0.0;
        double points = 0.0;
        // Values of 2 and 3 at two positions with quantity 10 give a unit value of 5 and 20 + 30 =
        // 50 points. The row is written only after the loop, so one unusable position leaves it
        // without any price, not with a partial sum.
        for (const int position : positions) {
            const std::optional<double> value = valueAt(position, row.note);
            if (!value)
                return;
            unit += *value;
            points += *value * row.quantity;
        }
        row.unitValue = unit;
        row.points = points;
    }

private:
    std::optional<double> valueAt(int position, QString& note)
    {
        if (position >= m_catalogue.values.size()) {
            note = QStringLiteral("нет цены в каталоге (строка %1)").arg(position + 1);
            return std::nullopt;
        }
        std::optional<std::optional<double>>& read = m_read[static_cast<size_t>(position)];
        if (!read) {
            try {
                read = pointsValue(m_catalogue.values[position]);
            } catch (const Failure&) {
                // The typed empty value marks the position as read but not a number. Assigning
                // std::nullopt would reset the outer optional to unread, and the dereference below
                // would then be invalid.
                read = std::optional<double>();
            }
        }
        if (!*read)
            note = QStringLiteral("цена в каталоге (строка %1) \"%2\" не число")
                       .arg(position + 1)
                       .arg(m_catalogue.values[position]);
        return *read;
    }

    const CatalogueIndex& m_catalogue;
    std::vector<std::optional<std::optional<double>>> m_read; // unread; read, not a number; read
};

void addBlock(CreditHistory& history, const QString& collection, bool counted, const TaxMemberBlock& block,
    CataloguePrices& prices)
{
    bool any = false;
    for (int entry = 0; entry < TaxLimits::EntriesPerMember; ++entry) {
        if (!block.entryInUse(entry))
            continue;
        any = true;
        // The reference holds only until the next row is added, so the row is priced and summed
        // before that.
        HistoryRow& row = history.rows.emplace_back(
            HistoryRow{collection, counted, block.entryName(entry), block.entryQuantity(entry), {}, {}, {}});
        prices.price(row);
        if (row.points)
            history.total += *row.points;
    }
    // A member whose block is empty still gets one row, with an empty resource, so the collection
    // shows in the history.
    if (!any)
        history.rows.push_back({collection, counted, {}, 0, {}, {}, QStringLiteral("ничего не сдано")});
}

// Only the blocks of the member are read whole; of the others only the nick.
void addCollection(CreditHistory& history, const QString& nick, const QString& path, const QString& name,
    CataloguePrices& prices)
{
    TaxCollectionReader reader(path);
    reader.checkBlockCount(name);
    if (!reader.wholeBlocks())
        throw streamReadError();
    const bool counted = TaxCollectionFile::countedMarker(reader.readHeader()) != 0;
    bool holds = false;
    const qint64 blocks = reader.blockCount();
    // The scan goes on after a match: several blocks with the same nick all add rows, yet the
    // collection counts once.
    for (qint64 index = 0; index < blocks; ++index) {
        if (reader.nickAt(index) != nick)
            continue;
        holds = true;
        addBlock(history, name, counted, reader.blockAt(index), prices);
    }
    // Raised only after every block was read, so a failure never leaves it changed and the caller
    // has just the rows and the total to restore.
    if (holds)
        ++history.collections;
}

} // namespace

CreditHistory creditHistoryOf(const QString& nick, const QString& folderPath, const QStringList& fileNames,
    const CatalogueIndex& catalogue)
{
    CreditHistory history;
    CataloguePrices prices(catalogue);
    const QDir folder(folderPath);
    for (const QString& name : fileNames) {
        // What one collection added stays only when the whole file could be read.
        const size_t rowsBefore = history.rows.size();
        const double totalBefore = history.total;
        try {
            addCollection(history, nick, folder.filePath(name), name, prices);
        } catch (const Failure& failure) {
            // With 4 rows before and 3 added by the failed file, this cuts back to 4. The total is
            // set back to its saved value, which avoids the rounding a subtraction could bring.
            history.rows.resize(rowsBefore);
            history.total = totalBefore;
            history.unreadable.push_back({name, failure.message()});
        }
    }
    return history;
}

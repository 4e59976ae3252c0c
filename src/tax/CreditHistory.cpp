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
    {
    }

    // The summed value of every position of `name`, or why it has none.
    std::optional<double> unitValue(const QString& name, QString& note)
    {
        const auto found = m_catalogue.positionsByName.constFind(name);
        if (found == m_catalogue.positionsByName.constEnd()) {
            note = QStringLiteral("нет в каталоге");
            return std::nullopt;
        }
        double sum = 0.0;
        for (const int position : *found) {
            if (position >= m_catalogue.values.size()) {
                note = QStringLiteral("нет цены в каталоге (строка %1)").arg(position + 1);
                return std::nullopt;
            }
            std::optional<std::optional<double>>& read = m_read[static_cast<size_t>(position)];
            if (!read) {
                try {
                    read = pointsValue(m_catalogue.values[position]);
                } catch (const Failure&) {
                    read = std::optional<double>();
                }
            }
            if (!*read) {
                note = QStringLiteral("цена в каталоге (строка %1) \"%2\" не число")
                           .arg(position + 1)
                           .arg(m_catalogue.values[position]);
                return std::nullopt;
            }
            sum += **read;
        }
        return sum;
    }

    // What a counting adds for the resource: value × quantity for each of its positions.
    double points(const QString& name, qint32 quantity) const
    {
        double points = 0.0;
        for (const int position : m_catalogue.positionsByName.value(name))
            points += **m_read[static_cast<size_t>(position)] * quantity;
        return points;
    }

private:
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
        HistoryRow row{collection, counted, block.entryName(entry), block.entryQuantity(entry), {}, {}, {}};
        row.unitValue = prices.unitValue(row.resource, row.note);
        if (row.unitValue) {
            row.points = prices.points(row.resource, row.quantity);
            history.total += *row.points;
        }
        history.rows.push_back(std::move(row));
    }
    if (!any)
        history.rows.push_back({collection, counted, {}, 0, {}, {}, QStringLiteral("ничего не сдано")});
}

// Only the blocks of the member are read whole; the others are passed by after their nick.
void addCollection(CreditHistory& history, const QString& nick, const QString& path, const QString& name,
                   CataloguePrices& prices)
{
    TaxCollectionReader reader(path);
    reader.checkBlockCount(name);
    if (!reader.wholeBlocks())
        throw streamReadError();
    const bool counted = TaxCollectionFile::countedMarker(reader.readHeader()) != 0;
    bool holds = false;
    while (!reader.atEnd()) {
        if (reader.nextNick() != nick) {
            reader.skipBlock();
            continue;
        }
        holds = true;
        addBlock(history, name, counted, reader.readBlock(), prices);
    }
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
            history.rows.resize(rowsBefore);
            history.total = totalBefore;
            history.unreadable.push_back({name, failure.message()});
        }
    }
    return history;
}

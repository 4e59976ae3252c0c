#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CataloguePrices;

// One resource a member handed in, in one collection, priced by the catalogue as it is now.
struct HistoryRow {
    QString collection; // the file's name, as the collection list shows it
    bool counted = false;
    QString resource; // empty when the member's block holds no entries
    qint32 quantity = 0;
    std::optional<double> unitValue; // the catalogue's values for the name, summed
    std::optional<double> points;    // what a counting would add for it now
    QString note;                    // why there are no points

    friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};

// Where a collection stands in time: the day its name gives, else the day its file was last
// written (a name such as "Сбор за март.txt" gives none).
struct CollectionDay {
    QDate day;
    bool byFileTime = false;

    friend bool operator==(const CollectionDay&, const CollectionDay&) = default;
};

CollectionDay collectionDayOf(const QString& path, const QString& name);

// What one member block credits at today's prices: the sum of its rows' points.
struct BlockCredit {
    QString nick;
    double points = 0.0;
};

struct CreditedCollection {
    bool counted = false;
    std::vector<BlockCredit> blocks; // the blocks read whole, in stored order
};

// The collection file `name` at `path`, priced block by block. Only the blocks whose nick
// `wanted` takes are read whole (every block when it is empty); of the others only the nick. `rows`, when given, receives
// each read block's rows as the history's table shows them. Throws the failure the tax tab's loading would give; what went
// into `rows` before it is the caller's to drop.
CreditedCollection readCreditedCollection(const QString& path, const QString& name, CataloguePrices& prices,
    const std::function<bool(const QString& nick)>& wanted, std::vector<HistoryRow>* rows = nullptr);

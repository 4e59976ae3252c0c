#pragma once

#include "catalogue/CatalogueIndex.h"
#include "tax/CollectionCredits.h"

#include <QString>
#include <QStringList>

#include <vector>

struct UnreadableCollection {
    QString name;
    QString reason;

    friend bool operator==(const UnreadableCollection&, const UnreadableCollection&) = default;
};

// What one collection that holds the member credits it: the points of its rows in the table.
struct CollectionCredit {
    QString collection;
    CollectionDay day;
    double points = 0.0;

    friend bool operator==(const CollectionCredit&, const CollectionCredit&) = default;
};

// The one computation behind the history's table and its chart.
struct CreditHistory {
    std::vector<HistoryRow> rows;          // collection by collection in the order given, entries in stored order
    std::vector<CollectionCredit> credits; // the collections that hold the member, in the same order
    std::vector<UnreadableCollection> unreadable;
    double total = 0.0;
};

// Every collection of `fileNames` in the folder `folderPath` that holds `nick` (exact comparison,
// as the member selection makes it). A collection the tax tab could not load either is listed
// with the message loading it gives.
CreditHistory creditHistoryOf(const QString& nick, const QString& folderPath, const QStringList& fileNames,
    const CatalogueIndex& catalogue);

#pragma once

#include "catalogue/CatalogueIndex.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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

struct UnreadableCollection {
    QString name;
    QString reason;

    friend bool operator==(const UnreadableCollection&, const UnreadableCollection&) = default;
};

struct CreditHistory {
    std::vector<HistoryRow> rows; // collection by collection in the order given, entries in stored order
    std::vector<UnreadableCollection> unreadable;
    int collections = 0; // that hold the member
    double total = 0.0;
};

// Every collection of `fileNames` in the folder `folderPath` that holds `nick` (exact comparison,
// as the member selection makes it). A collection the tax tab could not load either is listed
// with the message loading it gives.
CreditHistory creditHistoryOf(const QString& nick, const QString& folderPath, const QStringList& fileNames,
    const CatalogueIndex& catalogue);

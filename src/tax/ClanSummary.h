#pragma once

#include "catalogue/CatalogueIndex.h"
#include "tax/CreditHistory.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The days a summary covers, both ends included.
struct ClanPeriod {
    QDate from;
    QDate to;

    bool holds(const QDate& day) const { return day >= from && day <= to; }
};

struct CollectionTotal {
    QString collection;
    CollectionDay day;
    int members = 0; // blocks in the file
    double points = 0.0;

    friend bool operator==(const CollectionTotal&, const CollectionTotal&) = default;
};

struct MemberTotal {
    QString nick;
    double points = 0.0;
    int collections = 0; // that hold the member

    friend bool operator==(const MemberTotal&, const MemberTotal&) = default;
};

// The clan's collections of a period at today's prices, priced as a member's history prices them.
struct ClanSummary {
    std::vector<CollectionTotal> collections; // the earliest first; those of one day in the order given
    std::vector<MemberTotal> members;         // the most points first; equal points by nick
    std::vector<UnreadableCollection> unreadable;
    double total = 0.0;
};

// Every collection of `fileNames` in `folderPath` whose day lies in `period`, read side by side
// on the machine's cores.
ClanSummary clanSummaryOf(const QString& folderPath, const QStringList& fileNames, const CatalogueIndex& catalogue,
    const ClanPeriod& period);

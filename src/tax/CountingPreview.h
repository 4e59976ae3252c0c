#pragma once

#include "tax/MeritCounting.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

// One merit-grid row of a collection's member as a counting would leave it.
struct PreviewRow {
    QString nick;
    int row = 0;        // in the merit grid; the heading is row 0
    bool isNew = false; // the counting adds it for a member the table lacks
    QString before;     // the points cell now; empty for a new row
    double added = 0.0;
    QString after; // the points cell after the counting

    friend bool operator==(const PreviewRow&, const PreviewRow&) = default;
};

struct CountingPreview {
    std::vector<PreviewRow> rows; // member by member in list order, each member's rows ascending
    std::vector<UnmatchedResource> unmatched;
    double totalAdded = 0.0;
    int newMembers = 0;
};

// What `plan` does to every row of every member, also to rows it leaves as they are; `meritRows`
// are the rows the plan was made on. Members without a nick have no row of their own.
CountingPreview previewOf(const CountingPlan& plan, const std::vector<CountingMember>& members,
    std::span<const QStringList> meritRows);

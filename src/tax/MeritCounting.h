#pragma once

#include "catalogue/CatalogueIndex.h"
#include "tax/TaxCollection.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class StringGridModel;

// What a merit-points cell holds after `written` was put into it as text and read back:
// textToReal(realToText(written)), without building the text.
constexpr int RealTextDigits = 15;
double pointsReadBack(double written);

// textToReal, with the plain forms ("-12", "3,25") read without building a text first.
double pointsValue(const QString& text);

// A handed-in resource the catalogue does not know, for the unmatched-resources table.
struct UnmatchedResource {
    QString nick;
    QString resource;
    QString quantity;

    friend bool operator==(const UnmatchedResource&, const UnmatchedResource&) = default;
};

// One member of the collection with the rows the tax grid shows for it, its empty last row included.
struct CountingMember {
    QString nick;
    std::vector<TaxEntry> rows;
};

// A merit-points cell that receives additions. Rows are the merit grid's (the heading is row 0).
struct PointsChange {
    int row = 0;
    QString nick;
    QString before;
    QString after;
    double added = 0.0; // the sum of value × quantity put onto the row
};

// Everything one counting changes, worked out before anything is changed.
struct CountingPlan {
    int firstNewRow = 0;               // where the first new member's row goes
    std::vector<QStringList> newRows;  // nick, points, description; then one empty row follows
    std::vector<PointsChange> changes; // member by member, rows ascending; new rows included
    std::vector<UnmatchedResource> unmatched;
    double totalAdded = 0.0;
};

// The whole counting on plain data: `meritRows` are the merit grid's rows 1 to last, all three
// cells. The catalogue positions, table rows and conversions are walked in the order of the
// nested loops over table rows, tax rows and catalogue positions, so a successful plan gives
// the cells those loops give. A collection with an empty nick that has entries, a nick named
// twice, a number that does not convert or a sum beyond a double fails with one message naming
// the member, the resource and the cell or value at fault.
CountingPlan planCounting(const CatalogueIndex& catalogue, const std::vector<CountingMember>& members,
    std::span<const QStringList> meritRows);

// Writes the plan into the grid it was made on: the new rows, then the changed points cells.
void applyToMeritGrid(const CountingPlan& plan, StringGridModel& meritGrid);
// Marks the rows the plan changed, new rows included; the marks of an earlier counting go.
void markCountedRows(const CountingPlan& plan, StringGridModel& meritGrid);

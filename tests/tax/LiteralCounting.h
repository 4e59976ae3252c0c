/*
 * Adds to each member's points in column 1 of the merit grid the quantity handed in times the
 * catalogue value. Members without a row get one first; then each member's tax rows are fetched
 * through showMember, matched by exact text, and the names the catalogue lacks are passed to
 * onUnmatched. The grid is changed along the way, so an exception leaves the earlier additions in
 * place.
 */
#pragma once

// The counting written as the plain nested loops over table rows, tax rows and catalogue
// positions: slow, and the measure the program's counting is held to.

#include "core/Failure.h"
#include "core/TextConversions.h"
#include "tables/StringGridModel.h"
#include "tax/MeritCounting.h"

#include <algorithm>
#include <functional>
#include <vector>

inline void literalCounting(const QStringList& members,
    const std::function<std::vector<TaxEntry>(int position)>& showMember, const QStringList& names,
    const QStringList& values, StringGridModel& meritGrid,
    const std::function<void(const UnmatchedResource&)>& onUnmatched)
{
    // A new member's row goes where the grid's empty last row is, or after the last row when that one holds something.
    const auto appendEntry = [&meritGrid](const QString& nick) {
        const QStringList& last = meritGrid.allRows().back();
        if (std::any_of(last.begin(), last.end(), [](const QString& cell) { return !cell.isEmpty(); }))
            meritGrid.setGridRows(meritGrid.gridRows() + 1);
        meritGrid.setCell(0, meritGrid.gridRows() - 1, nick);
        meritGrid.setCell(1, meritGrid.gridRows() - 1, QStringLiteral("0"));
        meritGrid.setGridRows(meritGrid.gridRows() + 1);
    };
    for (const QString& member : members) {
        bool found = false;
        for (int row = 1; row < meritGrid.gridRows(); ++row)
            if (meritGrid.cell(0, row) == member)
                found = true;
        if (!found)
            appendEntry(member);
    }
    for (int position = 0; position < members.size(); ++position) {
        const QString& member = members[position];
        const std::vector<TaxEntry> taxRows = showMember(position);
        const int lastRow = meritGrid.gridRows() - 1;
        for (int row = 1; row <= lastRow; ++row) {
            for (const TaxEntry& taxRow : taxRows) {
                for (int j = 0; j < names.size(); ++j) {
                    // Duplicates all count: a resource listed at 1 and again at 0,5 turns a
                    // quantity of 3 into 3 + 1,5 = 4,5, and a nick with two rows gets the sum in
                    // both.
                    if (names[j] == taxRow.name && member == meritGrid.cell(0, row)) {
                        // A values list shorter than names fails only when a tax row matches a
                        // position without a value.
                        if (j >= values.size())
                            throw listIndexError(j);
                        const double value = textToReal(values[j]);
                        const double quantity = textToReal(taxRow.quantity);
                        const double current = textToReal(meritGrid.cell(1, row));
                        // The sum goes back to text after each match and is read again for the
                        // next, so any rounding in the text carries forward.
                        meritGrid.setCell(1, row, realToText(value * quantity + current));
                    }
                }
            }
        }
        for (const TaxEntry& taxRow : taxRows) {
            // Only this report skips empty names; the loops above still match them against an
            // empty catalogue name.
            if (taxRow.name.isEmpty())
                continue;
            bool known = false;
            for (const QString& name : names)
                if (name == taxRow.name)
                    known = true;
            if (!known)
                onUnmatched({member, taxRow.name, taxRow.quantity});
        }
    }
}

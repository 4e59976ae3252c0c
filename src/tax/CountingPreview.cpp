/*
 * Turns a counting plan into display rows without changing the merit rows. It indexes the plan's
 * changes by row number, then the members' existing rows and the plan's new rows by nick, and
 * finally walks the members in list order to join the three. Row numbers count the heading as 0,
 * so row r is meritRows[r - 1].
 */
#include "tax/CountingPreview.h"

#include <QHash>
#include <QList>

CountingPreview previewOf(const CountingPlan& plan, const std::vector<CountingMember>& members,
    std::span<const QStringList> meritRows)
{
    QHash<int, const PointsChange*> changeOf;
    changeOf.reserve(static_cast<qsizetype>(plan.changes.size()));
    for (const PointsChange& change : plan.changes)
        changeOf.insert(change.row, &change);

    // Only the members' rows are looked up; a new row may take the place of the empty last one.
    QHash<QString, QList<int>> rowsOf;
    rowsOf.reserve(static_cast<qsizetype>(members.size()));
    for (const CountingMember& member : members) {
        if (!member.nick.isEmpty())
            rowsOf.insert(member.nick, {});
    }
    // With new rows the scan stops before firstNewRow: for 5 merit rows and firstNewRow 5, rows 1
    // to 4 are looked up and row 5 appears only as new. Without new rows the bound is 6, so row 5
    // is looked up too.
    const int keptRows = plan.newRows.empty() ? static_cast<int>(meritRows.size()) + 1 : plan.firstNewRow;
    for (int row = 1; row < keptRows; ++row) {
        const auto found = rowsOf.find(meritRows[static_cast<size_t>(row - 1)].value(0));
        if (found != rowsOf.end())
            found->append(row);
    }
    QHash<QString, int> newRowOf;
    for (size_t i = 0; i < plan.newRows.size(); ++i)
        newRowOf.insert(plan.newRows[i].value(0), plan.firstNewRow + static_cast<int>(i));

    CountingPreview preview;
    preview.unmatched = plan.unmatched;
    preview.totalAdded = plan.totalAdded;
    preview.newMembers = static_cast<int>(plan.newRows.size());
    auto add = [&](const QString& nick, int row, bool isNew) {
        const QString before = isNew ? QString() : meritRows[static_cast<size_t>(row - 1)].value(1);
        PreviewRow shown{nick, row, isNew, before, 0.0, {}};
        if (const PointsChange* change = changeOf.value(row)) {
            shown.added = change->added;
            shown.after = change->after;
        } else {
            // No change in the plan: an existing row keeps its points text, a new one starts at 0.
            shown.after = isNew ? QStringLiteral("0") : shown.before;
        }
        preview.rows.push_back(std::move(shown));
    };
    for (const CountingMember& member : members) {
        if (member.nick.isEmpty())
            continue;
        // A nick that stands in several merit rows gives one preview row for each.
        for (const int row : rowsOf.value(member.nick))
            add(member.nick, row, false);
        const auto added = newRowOf.constFind(member.nick);
        if (added != newRowOf.constEnd())
            add(member.nick, *added, true);
    }
    return preview;
}

/*
 * Runs the merit table through the keyed merge, with the points column as the one whose conflicts
 * may add both changes. File bytes are parsed into rows before it, and rows are formatted into
 * bytes after it.
 */
#include "merge/MeritTableMerge.h"

#include "core/RecordFile.h"
#include "ledgers/MeritTable.h"
#include "merge/KeyedMerge.h"

namespace {

constexpr int PointsColumn = 1;

std::vector<QStringList> rowsOfFile(const QByteArray& bytes)
{
    const MeritTableContent content = parseMeritTable(bytes);
    // A partly read copy must not reach the merge: its missing rows would pass for deletions and
    // remove unchanged rows from the result.
    if (content.truncated)
        throw streamReadError();
    return meritRows(content.entries);
}

} // namespace

MergeResult mergeMeritRows(const std::vector<QStringList>& base, const std::vector<QStringList>& mine,
    const std::vector<QStringList>& theirs)
{
    return mergeKeyedRows(base, mine, theirs, {PointsColumn, QStringLiteral("строку")});
}

MergeResult mergeMeritTableFiles(const QByteArray& base, const QByteArray& mine, const QByteArray& theirs)
{
    return mergeMeritRows(rowsOfFile(base), rowsOfFile(mine), rowsOfFile(theirs));
}

QByteArray meritTableBytes(const std::vector<QStringList>& rows)
{
    return formatMeritTable(meritEntriesFromRows(rows));
}

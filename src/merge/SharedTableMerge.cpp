/*
 * Gives all shared tables one interface: which files a table consists of, their size bound,
 * merging three copies of them, and writing rows back as bytes. Each function switches on the
 * table and passes the work to that table's own merge. Lists of bytes follow the order of
 * sharedTableFiles, which ties the functions together. mergedText sums up a result for the user.
 */
#include "merge/SharedTableMerge.h"

#include "core/FileReading.h"
#include "merge/CatalogueMerge.h"
#include "merge/LineTableMerge.h"
#include "merge/MeritTableMerge.h"

#include <stdexcept>

namespace {

constexpr int CraftLines = 4;
constexpr int LoanLines = 5;

// Meaningful for Crafts and Loans alone; any other table would get the loan length.
int linesPerEntry(SharedTable table)
{
    return table == SharedTable::Crafts ? CraftLines : LoanLines;
}

// Russian numerals: 1, 21 … take the first form; 2–4, 22–24 … the second; the rest the third.
QString counted(int n, const QString& one, const QString& few, const QString& many)
{
    const int tens = n % 100;
    const int units = n % 10;
    // Tested before the last digit, or 11 would take the first form and 12 the second. So 21 gives
    // one, 22 gives few, and 0, 5, 11 and 112 give many.
    if (tens >= 11 && tens <= 14)
        return many;
    if (units == 1)
        return one;
    if (units >= 2 && units <= 4)
        return few;
    return many;
}

QString unitsText(SharedTable table, int n)
{
    const bool rows = table == SharedTable::MeritTable || table == SharedTable::Catalogue;
    const QString noun = rows ? counted(n, QStringLiteral("строка"), QStringLiteral("строки"), QStringLiteral("строк"))
                              : counted(n, QStringLiteral("запись"), QStringLiteral("записи"), QStringLiteral("записей"));
    return QStringLiteral("%1 %2").arg(n).arg(noun);
}

} // namespace

// The order is part of the contract: for the catalogue, names come first and values second, and
// merging and writing index the copies that way.
QStringList sharedTableFiles(SharedTable table)
{
    switch (table) {
    case SharedTable::MeritTable:
        return {QStringLiteral("tableKP.txt")};
    case SharedTable::Crafts:
        return {QStringLiteral("zakaz.txt")};
    case SharedTable::Loans:
        return {QStringLiteral("zaym.txt")};
    case SharedTable::News:
        return {QStringLiteral("news.txt")};
    case SharedTable::Catalogue:
        return {QStringLiteral("resi.txt"), QStringLiteral("kp.txt")};
    }
    return {};
}

// One bound serves each file of the table, so both catalogue files share LineList.
qint64 sharedFileBound(SharedTable table)
{
    switch (table) {
    case SharedTable::MeritTable:
        return FileBounds::MeritTable;
    case SharedTable::Catalogue:
        return FileBounds::LineList;
    case SharedTable::Crafts:
    case SharedTable::Loans:
    case SharedTable::News:
        break;
    }
    return FileBounds::LineFile;
}

std::optional<SharedTable> sharedTableOf(const QStringList& fileNames)
{
    for (const SharedTable table :
        {SharedTable::MeritTable, SharedTable::Crafts, SharedTable::Loans, SharedTable::News, SharedTable::Catalogue}) {
        // The whole list must match in count and order: the two catalogue files swapped, or one of
        // them alone, give no table.
        if (sharedTableFiles(table) == fileNames)
            return table;
    }
    return std::nullopt;
}

MergeResult mergeSharedTable(SharedTable table, const SharedTableCopies& copies)
{
    const qsizetype files = sharedTableFiles(table).size();
    // Checked before the indexing below, which needs one item per file in each of the three
    // copies: two for the catalogue, one for the others.
    if (copies.base.size() != files || copies.mine.size() != files || copies.theirs.size() != files)
        throw std::invalid_argument("mergeSharedTable: one copy per file");
    switch (table) {
    case SharedTable::MeritTable:
        return mergeMeritTableFiles(copies.base[0], copies.mine[0], copies.theirs[0]);
    case SharedTable::Crafts:
    case SharedTable::Loans:
        return mergeLineTableFiles(copies.base[0], copies.mine[0], copies.theirs[0], linesPerEntry(table));
    case SharedTable::News:
        return mergeNewsFiles(copies.base[0], copies.mine[0], copies.theirs[0]);
    case SharedTable::Catalogue:
        return mergeCatalogueFiles({copies.base[0], copies.base[1]}, {copies.mine[0], copies.mine[1]},
            {copies.theirs[0], copies.theirs[1]});
    }
    return {};
}

// Returns one item per file, in the order of sharedTableFiles, so names and contents can be paired
// by index.
QList<QByteArray> sharedTableBytes(SharedTable table, const std::vector<QStringList>& rows)
{
    switch (table) {
    case SharedTable::MeritTable:
        return {meritTableBytes(rows)};
    case SharedTable::Crafts:
    case SharedTable::Loans:
        return {lineTableBytes(rows)};
    case SharedTable::News:
        return {newsBytes(rows)};
    case SharedTable::Catalogue: {
        const CatalogueFileBytes pair = catalogueBytes(rows);
        return {pair.names, pair.values};
    }
    }
    return {};
}

QString mergedText(SharedTable table, const MergeResult& result)
{
    // Both units are feminine: "1 ваша", "2 ваших".
    const QString yours = counted(result.own, QStringLiteral("ваша"), QStringLiteral("ваших"), QStringLiteral("ваших"));
    // For Crafts with 2 from the server and 1 own this reads "объединено: 2 записи с сервера, 1
    // ваша". The noun agrees with the server count, the pronoun with the user's own.
    QString text = QStringLiteral("объединено: %1 с сервера, %2 %3")
                       .arg(unitsText(table, result.fromServer))
                       .arg(result.own)
                       .arg(yours);
    // Counts every conflict in the result, whichever answers were picked; with none, the clause is
    // left out.
    if (!result.conflicts.empty())
        text += QStringLiteral(", расхождений решено: %1").arg(result.conflicts.size());
    return text;
}

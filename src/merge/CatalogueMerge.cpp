/*
 * Pairs the catalogue's two lists by index into (name, value) rows, merges those rows by name, and
 * splits rows back into lists. The byte versions wrap the same path with line-list parsing before
 * it and formatting after it. Both lists keep one item per row throughout.
 */
#include "merge/CatalogueMerge.h"

#include "core/LineList.h"
#include "merge/KeyedMerge.h"

#include <algorithm>

namespace {

std::vector<QStringList> catalogueRows(const CatalogueLists& lists)
{
    // Taking the longer length loses no item: 3 names and 2 values give 3 rows, the last with an
    // empty value.
    const qsizetype length = std::max(lists.names.size(), lists.values.size());
    std::vector<QStringList> rows;
    rows.reserve(size_t(length));
    for (qsizetype i = 0; i < length; ++i)
        rows.push_back({lists.names.value(i), lists.values.value(i)});
    return rows;
}

CatalogueLists catalogueOfFiles(const CatalogueFileBytes& files)
{
    return {parseLineList(files.names), parseLineList(files.values)};
}

} // namespace

MergeResult mergeCatalogues(const CatalogueLists& base, const CatalogueLists& mine, const CatalogueLists& theirs)
{
    // No column has index -1, so a value conflict never offers a sum.
    return mergeKeyedRows(catalogueRows(base), catalogueRows(mine), catalogueRows(theirs), {-1, QStringLiteral("ресурс")});
}

CatalogueLists catalogueOfRows(const std::vector<QStringList>& rows)
{
    CatalogueLists lists;
    lists.names.reserve(qsizetype(rows.size()));
    lists.values.reserve(qsizetype(rows.size()));
    // A missing cell is appended as empty, so the lists stay equal in length.
    for (const QStringList& row : rows) {
        lists.names.append(row.value(0));
        lists.values.append(row.value(1));
    }
    return lists;
}

MergeResult mergeCatalogueFiles(const CatalogueFileBytes& base, const CatalogueFileBytes& mine,
    const CatalogueFileBytes& theirs)
{
    return mergeCatalogues(catalogueOfFiles(base), catalogueOfFiles(mine), catalogueOfFiles(theirs));
}

CatalogueFileBytes catalogueBytes(const std::vector<QStringList>& rows)
{
    const CatalogueLists lists = catalogueOfRows(rows);
    return {formatLineList(lists.names), formatLineList(lists.values)};
}

/*
 * Loads and saves two text files as one catalogue, in which line n of one belongs to line n of the
 * other. Saving passes both to a single replaceFiles() call, so they are replaced as a pair.
 */
#include "catalogue/CatalogueFiles.h"

#include "core/LineList.h"
#include "core/SafeWrite.h"

#include <QFileInfo>

#include <algorithm>

namespace {

void loadIfPresent(const QString& path, QStringList& list)
{
    if (QFileInfo::exists(path))
        list = loadLineList(path);
}

void padTo(QStringList& list, qsizetype length)
{
    while (list.size() < length)
        list.append(QString());
}

} // namespace

QString catalogueNamesPath(const ProgramFolder& folder)
{
    return folder.path(u"\\database\\resi.txt");
}

QString catalogueValuesPath(const ProgramFolder& folder)
{
    return folder.path(u"\\database\\kp.txt");
}

CatalogueLists loadCatalogue(const ProgramFolder& folder, CatalogueLists kept)
{
    loadIfPresent(catalogueNamesPath(folder), kept.names);
    loadIfPresent(catalogueValuesPath(folder), kept.values);
    // With 5 names and 3 values the length is 5, so two empty values are appended and the names
    // stay as they are.
    const qsizetype length = std::max(kept.names.size(), kept.values.size());
    padTo(kept.names, length);
    padTo(kept.values, length);
    return kept;
}

void saveCatalogue(const ProgramFolder& folder, const CatalogueLists& lists)
{
    replaceFiles({{catalogueNamesPath(folder), formatLineList(lists.names)},
        {catalogueValuesPath(folder), formatLineList(lists.values)}});
}

#pragma once

#include "catalogue/CatalogueFiles.h"
#include "merge/MergeResult.h"

#include <QByteArray>

// The catalogue as rows (name, value): a resource is the n-th entry of its name, its value
// merges as a cell, and the two lists stay paired.
MergeResult mergeCatalogues(const CatalogueLists& base, const CatalogueLists& mine, const CatalogueLists& theirs);
CatalogueLists catalogueOfRows(const std::vector<QStringList>& rows);

struct CatalogueFileBytes {
    QByteArray names;  // resi.txt
    QByteArray values; // kp.txt
};

// As loading reads the pair: the shorter list padded with empty items.
MergeResult mergeCatalogueFiles(const CatalogueFileBytes& base, const CatalogueFileBytes& mine,
    const CatalogueFileBytes& theirs);
CatalogueFileBytes catalogueBytes(const std::vector<QStringList>& rows);

#pragma once

#include "core/ProgramFolder.h"

#include <QStringList>

// The resource catalogue: resource names and their merit-point values, paired by position
// only, in "\database\resi.txt" and "\database\kp.txt".
struct CatalogueLists {
    QStringList names;
    QStringList values;
};

QString catalogueNamesPath(const ProgramFolder& folder);
QString catalogueValuesPath(const ProgramFolder& folder);

// Reads both files before handing back either list. A missing file leaves its list as in
// `kept` (no items by default). The shorter list is then padded with empty items, so every
// name has a value at its position. "Cannot open file ..." for a file that exists but
// cannot be read.
CatalogueLists loadCatalogue(const ProgramFolder& folder, CatalogueLists kept = {});

// Writes both files; they replace the old pair only when both were written.
void saveCatalogue(const ProgramFolder& folder, const CatalogueLists& lists);

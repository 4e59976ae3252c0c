#pragma once

#include "merge/MergeResult.h"

// Tables whose rows are named by their first cell: the merit table (nick) and the catalogue
// (resource name). A row is the n-th row of its name, in each copy alike; each other cell merges
// on its own.
struct KeyedMergeRules {
    int summableColumn = -1; // a number column whose conflicts may also add both changes
    QString unit = QStringLiteral("строку");
};

// Rows follow mine's order; the rows only the server copy holds (its additions, and rows the
// user deleted that it changed) follow them, in the server copy's order.
MergeResult mergeKeyedRows(const std::vector<QStringList>& base, const std::vector<QStringList>& mine,
    const std::vector<QStringList>& theirs, const KeyedMergeRules& rules);

#pragma once

#include "merge/MergeResult.h"

// Tables of whole entries (crafts, loans, the news' lines): an entry is the unit, found in each
// copy by a longest common subsequence with the base copy. Where a copy replaced base entries
// with others between two common ones, the first replaced entry counts as edited into the first
// new one, and so on; the rest are deleted or added. Entries added at one place by both copies
// follow as mine's, then the server copy's, once if both added the same.
MergeResult mergeEntries(const std::vector<QStringList>& base, const std::vector<QStringList>& mine,
    const std::vector<QStringList>& theirs);

/*
 * Turns a merge result and the picked answers into final rows, leaving the result itself
 * untouched.
 */
#include "merge/MergeResult.h"

#include <algorithm>
#include <stdexcept>

std::vector<QStringList> applyChoices(const MergeResult& result, const std::vector<int>& picks)
{
    if (picks.size() != result.conflicts.size())
        throw std::out_of_range("one choice per conflict");
    std::vector<QStringList> rows = result.draft;
    std::vector<bool> removed(rows.size(), false);
    for (size_t i = 0; i < picks.size(); ++i) {
        const MergeConflict& conflict = result.conflicts[i];
        // A negative pick becomes a huge size_t, so at() throws for it as well.
        const MergeChoice& choice = conflict.choices.at(size_t(picks[i]));
        QStringList& row = rows.at(conflict.draftIndex);
        // Rows are marked here and dropped after the loop; erasing at once would shift the draft
        // indexes of later conflicts.
        if (choice.removes)
            removed[conflict.draftIndex] = true;
        else if (conflict.column < 0)
            row = choice.value;
        else
            row[conflict.column] = choice.value.value(0);
    }
    std::vector<QStringList> kept;
    kept.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!removed[i])
            kept.push_back(std::move(rows[i]));
    }
    return kept;
}

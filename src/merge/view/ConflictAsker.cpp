/*
 * Asks for one choice per conflict in a modal window, answering with an empty list when the merge
 * is already final and with nothing when the window is not accepted.
 */
#include "merge/view/ConflictAsker.h"

#include "merge/MergeResult.h"
#include "merge/view/ConflictWindow.h"
#include "ui/WindowPlacement.h"

std::optional<std::vector<int>> QtConflictAsker::chooseConflicts(QWidget* beside, const ConflictTexts& texts,
    const MergeResult& result)
{
    // The leading :: reaches the free function; without it this method would call itself without
    // end.
    return ::chooseConflicts(beside, texts, result);
}

std::optional<std::vector<int>> chooseConflicts(QWidget* beside, const ConflictTexts& texts, const MergeResult& result)
{
    if (result.isFinal())
        return std::vector<int>();
    ConflictWindow window(texts, result, beside ? beside->window() : nullptr);
    placeBesideOwner(&window);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.picks();
}

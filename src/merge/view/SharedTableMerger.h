#pragma once

#include "ftp/TransferRunner.h"
#include "merge/SharedTableMerge.h"

#include <functional>
#include <optional>
#include <vector>

class AppContext;
class QWidget;

// Makes one table of the user's copy of a shared table and the server's, when an upload finds
// that another copy changed it since this one last moved it: the conflicts are put to the
// user, the merged table becomes the local one (the old file kept as a backup, every part that
// shows it reading it again) and is what the upload sends.
class SharedTableMerger {
public:
    // The index of the choice taken for each conflict, or nothing when the user cancels.
    using ChooseConflicts =
        std::function<std::optional<std::vector<int>>(QWidget* beside, SharedTable table, const MergeResult& result)>;

    SharedTableMerger(AppContext& context, ChooseConflicts choose);

    // Nothing on disk changes unless the answer uploads. A failure is thrown.
    TransferRunner::MergeAnswer merge(const TransferRunner::MergeRequest& request, QWidget* owner) const;

private:
    AppContext& m_context;
    ChooseConflicts m_choose;
};

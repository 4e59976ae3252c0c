#pragma once

#include "ftp/TransferRunner.h"
#include "merge/SharedTableMerge.h"

class AppContext;
class ConflictAsker;
class QWidget;

// Makes one table of the user's copy of a shared table and the server's, when an upload finds
// that another copy changed it since this one last moved it: the conflicts are put to the
// user, the merged table becomes the local one (the old file kept as a backup, every part that
// shows it reading it again) and is what the upload sends.
class SharedTableMerger {
public:
    SharedTableMerger(AppContext& context, ConflictAsker& conflicts);

    // Nothing on disk changes unless the answer uploads. A failure is thrown.
    TransferRunner::MergeAnswer merge(const TransferRunner::MergeRequest& request, QWidget* owner) const;

private:
    AppContext& m_context;
    ConflictAsker& m_conflicts;
};

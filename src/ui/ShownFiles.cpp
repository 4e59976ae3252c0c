/*
 * Coordinates the parts that show files around a replacement from outside: settleBeforeReplacing
 * comes first, then the replacing, then reopen. Both find the parts concerned through showing(),
 * which first drops those whose owner is gone.
 */
#include "ui/ShownFiles.h"

#include "ui/AppContext.h"
#include "ui/UnsavedChanges.h"
#include "ui/UnsavedWork.h"

#include <QFileInfo>
#include <QObject>

void ShownFiles::add(QObject* owner, Shown shown)
{
    m_followers.append({owner, std::move(shown)});
}

// The pointers lead into m_followers and hold only until that list changes.
QList<const ShownFiles::Shown*> ShownFiles::showing(const QStringList& paths)
{
    m_followers.removeIf([](const Follower& follower) { return follower.owner.isNull(); });
    QList<const Shown*> found;
    for (const Follower& follower : std::as_const(m_followers)) {
        for (const QString& path : paths) {
            if (follower.shown.shows(QFileInfo(path).absoluteFilePath())) {
                found.append(&follower.shown);
                // One match is enough, so a part showing several of the paths is asked or reopened
                // once.
                break;
            }
        }
    }
    return found;
}

bool ShownFiles::settleBeforeReplacing(AppContext& context, const QStringList& paths)
{
    for (const Shown* shown : showing(paths)) {
        if (!settleBeforeReload(context, *shown->changes))
            return false;
        // Let go: the reopen after the replace must not ask a second time.
        shown->changes->recordSaved();
    }
    return true;
}

void ShownFiles::reopen(AppContext& context, const QStringList& paths)
{
    for (const Shown* shown : showing(paths))
        context.run(shown->reopen);
}

/*
 * Keeps two lists of unsaved work, kinds on tabs and kinds in windows of their own, and reads both
 * through changed(). A stateChanged from a tab's kind rewrites that tab's caption. Closing walks
 * the tabs, then the windows, and puts each kind through settleBeforeReload; the first false ends
 * the walk and the closing.
 */
#include "ui/UnsavedWork.h"

#include "ui/AppContext.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"
#include "ui/UnsavedChanges.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

const QString Mark = QStringLiteral(" *");

} // namespace

UnsavedWork::UnsavedWork(AppContext& context, QTabWidget* pages) : m_context(context), m_pages(pages) {}

void UnsavedWork::track(UnsavedChanges* changes, QWidget* page)
{
    m_tracked.append({changes, page});
    // With the page as context, the connection ends when the page is destroyed.
    QObject::connect(changes, &UnsavedChanges::stateChanged, page, [this, page] { showMark(page); });
    showMark(page);
}

void UnsavedWork::trackWindow(UnsavedChanges* changes, QWidget* window)
{
    m_windows.append({changes, window});
}

void UnsavedWork::recheckAll()
{
    for (const QList<Tracked>* list : {&m_tracked, &m_windows}) {
        for (const Tracked& tracked : *list)
            tracked.changes->recheck();
    }
}

void UnsavedWork::showMark(QWidget* page)
{
    const int index = m_pages->indexOf(page);
    if (index < 0)
        return;
    bool changed = false;
    // Several kinds may share a page: its mark goes only when none of them is changed.
    for (const Tracked& tracked : m_tracked)
        changed = changed || (tracked.page == page && tracked.changes->changed());
    // The old mark comes off first, so "A *" marked again stays "A *" and does not grow to "A *
    // *".
    QString caption = m_pages->tabText(index);
    if (caption.endsWith(Mark))
        caption.chop(Mark.size());
    // Through the bar: the tab widget's own setTabText repaints every control of the page on
    // show, while the bar's asks for a new layout, which repaints only where the bar moved.
    m_pages->tabBar()->setTabText(index, changed ? caption + Mark : caption);
}

bool UnsavedWork::settleBeforeClosing()
{
    QList<Tracked> inTabOrder = m_tracked;
    // Stable, so kinds on one page are asked for in the order they were tracked.
    std::stable_sort(inTabOrder.begin(), inTabOrder.end(),
        [this](const Tracked& a, const Tracked& b) { return m_pages->indexOf(a.page) < m_pages->indexOf(b.page); });
    for (const Tracked& tracked : inTabOrder) {
        if (!settleBeforeReload(m_context, *tracked.changes))
            return false;
    }
    for (const Tracked& window : m_windows) {
        if (window.page->isVisible() && !settleBeforeReload(m_context, *window.changes))
            return false;
    }
    return true;
}

bool settleBeforeReload(AppContext& context, UnsavedChanges& changes)
{
    if (!changes.changed())
        return true;
    const SaveAnswer answer = context.dialogs.askToSave(context.mainWindow, applicationTitle(),
        changes.description() + QStringLiteral(" Сохранить изменения?"));
    if (answer == SaveAnswer::Cancel)
        return false;
    // Discarding leaves changed() true; only the caller's action goes on.
    if (answer == SaveAnswer::Discard)
        return true;
    if (changes.save && !context.refuseWhileTransferRunning())
        context.run(changes.save);
    // A save that stopped (a refusal, an error box, "No" to a question) keeps the work.
    return !changes.changed();
}

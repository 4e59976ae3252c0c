#pragma once

#include <QList>

class AppContext;
class QTabWidget;
class QWidget;
class UnsavedChanges;

// Every kind of unsaved work of the main window: a "*" in the caption of its tab while
// it is unsaved, and the question before the work would be lost.
class UnsavedWork {
public:
    UnsavedWork(AppContext& context, QTabWidget* pages);

    void track(UnsavedChanges* changes, QWidget* page);
    // Work of a window of its own: asked for at closing, after the tabs, while it is on show.
    void trackWindow(UnsavedChanges* changes, QWidget* window);
    // Every kind marked again, for a change of rights that makes edits savable or not.
    void recheckAll();

    // Asks for each kind with unsaved work, in tab order: "Сохранить" runs its save,
    // "Не сохранять" lets it go. False when the user cancels or a save did not store.
    bool settleBeforeClosing();

private:
    void showMark(QWidget* page);

    struct Tracked {
        UnsavedChanges* changes;
        QWidget* page;
    };
    AppContext& m_context;
    QTabWidget* m_pages;
    QList<Tracked> m_tracked;
    QList<Tracked> m_windows;
};

// Before a reload replaces work on screen: asks as at closing, for this kind alone.
// True when the reload may go on.
bool settleBeforeReload(AppContext& context, UnsavedChanges& changes);

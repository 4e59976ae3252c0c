/*
 * Picks out the window activation events and works out the part of an item view to repaint for
 * them.
 */
#include "ui/ActivationRepaint.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QEvent>

bool isActivationChange(const QEvent* event)
{
    return event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
}

QRegion activationDependentRegion(const QAbstractItemView& view, const QRegion& selection)
{
    QRegion region = selection;
    QWidget* viewport = view.viewport();
    if (viewport->underMouse()) {
        // indexAt expects viewport coordinates, while the cursor position is in screen
        // coordinates. Over blank space the index is invalid and adds nothing.
        const QModelIndex hovered = view.indexAt(viewport->mapFromGlobal(QCursor::pos()));
        if (hovered.isValid())
            region += view.visualRect(hovered);
    }
    return region & viewport->rect();
}

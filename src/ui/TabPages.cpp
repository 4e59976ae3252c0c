#include "ui/TabPages.h"

#include <QEvent>
#include <QTabBar>

namespace {

struct Placement {
    QRect bar;
    QRect page;
    bool operator==(const Placement&) const = default;
};

Placement placementOf(const QTabWidget& tabs)
{
    const QWidget* page = tabs.currentWidget();
    return {tabs.tabBar()->geometry(), page ? QRect(page->mapTo(&tabs, QPoint(0, 0)), page->size()) : QRect()};
}

} // namespace

bool TabPages::event(QEvent* event)
{
    if (event->type() != QEvent::LayoutRequest || !updatesEnabled())
        return QTabWidget::event(event);
    const Placement before = placementOf(*this);
    // Only this widget's own repaint is held back: the bar and the pages still repaint
    // themselves as they change.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    const bool handled = QTabWidget::event(event);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    if (placementOf(*this) != before)
        update();
    return handled;
}

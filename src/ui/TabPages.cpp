#include "ui/TabPages.h"

#include <QEvent>
#include <QTabBar>

#include <algorithm>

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

// Everything the tab widget draws for its bar, old and new: the tabs, the empty strip beside
// them and the frame's edge they stand on, down to the page, which stays as it was.
QRect barBand(const QTabWidget& tabs, const Placement& before, const Placement& after)
{
    const QRect bars = before.bar.united(after.bar);
    return QRect(0, 0, tabs.width(), std::max(bars.bottom() + 1, after.page.top()));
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
    const Placement after = placementOf(*this);
    if (after == before)
        return handled;
    // A caption that grew or shrank moves no control of the page.
    const bool barOnly = after.page == before.page && tabPosition() == QTabWidget::North;
    if (barOnly)
        update(barBand(*this, before, after));
    else
        update();
    return handled;
}

#include "ui/DeferredPage.h"

// Made before showing rather than on the show event, so the new controls are shown, laid out
// and painted with the page, exactly as if they had been there from the start.
void DeferredPage::setVisible(bool visible)
{
    if (visible)
        build();
    QWidget::setVisible(visible);
}

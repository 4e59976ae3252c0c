#include "ui/DeferredPage.h"

void DeferredPage::build()
{
    if (m_built)
        return;
    m_built = true;
    makeControls();
    for (const auto& handOver : m_handOvers)
        handOver();
}

void DeferredPage::whenBuilt(std::function<void()> handOver)
{
    if (m_built)
        handOver();
    m_handOvers.push_back(std::move(handOver));
}

// Made before showing rather than on the show event, so the new controls are shown, laid out
// and painted with the page, exactly as if they had been there from the start.
void DeferredPage::setVisible(bool visible)
{
    if (visible)
        build();
    QWidget::setVisible(visible);
}

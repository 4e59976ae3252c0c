/*
 * Keeps the rights and the availability as two separate flags and recomputes the enabled state
 * after each change, so the setters can be called in either order.
 */
#include "ui/AvailabilityButton.h"

#include "ui/Hints.h"

AvailabilityButton::AvailabilityButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    setAutoDefault(true);
    // Both flags start false: the button stays disabled until both sides have allowed it.
    update();
}

void AvailabilityButton::setAllowed(bool allowed)
{
    m_allowed = allowed;
    update();
}

void AvailabilityButton::setAvailable(const QString& hint)
{
    m_available = true;
    setHint(this, hint);
    update();
}

void AvailabilityButton::setUnavailable(const QString& reason)
{
    m_available = false;
    setHint(this, reason);
    update();
}

// Hides QWidget::update, so inside this class the name sets the enabled state and requests no
// repaint.
void AvailabilityButton::update()
{
    setEnabled(m_allowed && m_available);
}

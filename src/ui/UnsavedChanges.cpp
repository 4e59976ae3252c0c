/*
 * Passes on unsavedChanged from the base, and recheck() calls from outside, as stateChanged only
 * when changed() differs from the answer last announced.
 */
#include "ui/UnsavedChanges.h"

UnsavedChanges::UnsavedChanges(QString description, QObject* parent)
    : UnsavedRevision(parent), m_description(std::move(description))
{
    connect(this, &UnsavedRevision::unsavedChanged, this, &UnsavedChanges::recheck);
}

bool UnsavedChanges::changed() const
{
    return unsaved() && (!savable || savable());
}

void UnsavedChanges::recheck()
{
    const bool now = changed();
    if (now == m_shown)
        return;
    m_shown = now;
    emit stateChanged();
}

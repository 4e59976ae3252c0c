/*
 * Keeps one edited flag and emits stateChanged only when the answer of changed() differs from the
 * one last announced, so further edits after the first signal nothing.
 */
#include "ui/UnsavedChanges.h"

UnsavedChanges::UnsavedChanges(QString description, QObject* parent)
    : QObject(parent), m_description(std::move(description))
{}

bool UnsavedChanges::changed() const
{
    return m_changed && (!savable || savable());
}

void UnsavedChanges::markChanged()
{
    m_changed = true;
    recheck();
}

void UnsavedChanges::markSaved()
{
    m_changed = false;
    recheck();
}

void UnsavedChanges::recheck()
{
    const bool now = changed();
    if (now == m_shown)
        return;
    m_shown = now;
    emit stateChanged();
}

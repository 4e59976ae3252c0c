#include "tables/UnsavedRevision.h"

UnsavedRevision::UnsavedRevision(QObject* parent) : QObject(parent) {}

void UnsavedRevision::recordSaved()
{
    m_saved = m_current();
    revisionMoved();
}

void UnsavedRevision::returnedTo(quint64 revision)
{
    if (m_saved == revision)
        recordSaved();
}

void UnsavedRevision::revisionMoved()
{
    const bool now = unsaved();
    if (now == m_wasUnsaved)
        return;
    m_wasUnsaved = now;
    emit unsavedChanged();
}

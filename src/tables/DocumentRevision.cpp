#include "tables/DocumentRevision.h"

void DocumentRevision::moveOn()
{
    ++m_revision;
    emit changed();
}

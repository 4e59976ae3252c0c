/*
 * Builds the error for a bad position, for the caller to throw.
 */
#include "core/Failure.h"

Failure listIndexError(int index)
{
    return Failure(QStringLiteral("List index out of bounds (%1)").arg(index));
}

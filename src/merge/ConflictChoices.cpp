/*
 * Builds the answers a conflict offers; the merges put the first one in the draft, so mine or the
 * changed version stands until another is picked.
 */
#include "merge/ConflictChoices.h"

std::vector<MergeChoice> mineOrServer(const QStringList& mine, const QStringList& theirs)
{
    return {{QStringLiteral("моё"), mine}, {QStringLiteral("с сервера"), theirs}};
}

std::vector<MergeChoice> keepOrDelete(const QStringList& changed, const QString& unit)
{
    return {{QStringLiteral("оставить ") + unit, changed}, {QStringLiteral("удалить ") + unit, {}, true}};
}

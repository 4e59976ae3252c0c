#pragma once

#include "merge/MergeResult.h"

// The answers offered to the user, shared by every table.
std::vector<MergeChoice> mineOrServer(const QStringList& mine, const QStringList& theirs);
// Keeps the changed row or entry, or lets the deletion stand; `unit` names it ("строку", "запись").
std::vector<MergeChoice> keepOrDelete(const QStringList& changed, const QString& unit);

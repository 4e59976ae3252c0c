#pragma once

#include "merge/MergeResult.h"

#include <QByteArray>

// The merit table's rows (nick, points, description; the heading apart). A points conflict may
// also add both changes to the base copy's points.
MergeResult mergeMeritRows(const std::vector<QStringList>& base, const std::vector<QStringList>& mine,
    const std::vector<QStringList>& theirs);

// The same on the files' bytes, the points as the grid shows them; "Stream read error" for a
// copy cut inside a record, as opening it would report.
MergeResult mergeMeritTableFiles(const QByteArray& base, const QByteArray& mine, const QByteArray& theirs);
// The file that saving these rows writes.
QByteArray meritTableBytes(const std::vector<QStringList>& rows);

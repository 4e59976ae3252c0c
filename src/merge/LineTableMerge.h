#pragma once

#include "merge/MergeResult.h"

#include <QByteArray>

// Crafts (4 lines per entry) and loans (5) as their line files hold them.
MergeResult mergeLineTableFiles(const QByteArray& base, const QByteArray& mine, const QByteArray& theirs,
    int linesPerEntry);
// The file that saving these entries writes: an entry without its first line is not stored.
QByteArray lineTableBytes(const std::vector<QStringList>& entries);

// The news text as entries of one line each, and back.
std::vector<QStringList> newsEntries(const QString& text);
QString newsText(const std::vector<QStringList>& entries);
MergeResult mergeNews(const QString& base, const QString& mine, const QString& theirs);
MergeResult mergeNewsFiles(const QByteArray& base, const QByteArray& mine, const QByteArray& theirs);
QByteArray newsBytes(const std::vector<QStringList>& entries);

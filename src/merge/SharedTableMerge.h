#pragma once

#include "merge/MergeResult.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

// The tables every copy edits and the server shares: merged three ways at upload.
enum class SharedTable { MeritTable, Crafts, Loans, News, Catalogue };

// The table that these server files make up, in this order; nothing for any other files.
std::optional<SharedTable> sharedTableOf(const QStringList& fileNames);
QStringList sharedTableFiles(SharedTable table);
// The most bytes each of its files may hold, as reading it allows.
qint64 sharedFileBound(SharedTable table);

// The three copies' bytes of each of the table's files, in the order of sharedTableFiles.
struct SharedTableCopies {
    QList<QByteArray> base;
    QList<QByteArray> mine;
    QList<QByteArray> theirs;
};

// A copy that cannot be read as its table throws the failure opening it would show.
MergeResult mergeSharedTable(SharedTable table, const SharedTableCopies& copies);
// The files saving these rows or entries writes, in the order of sharedTableFiles.
QList<QByteArray> sharedTableBytes(SharedTable table, const std::vector<QStringList>& rows);

// "объединено: 3 строки с сервера, 2 ваших"
QString mergedText(SharedTable table, const MergeResult& result);

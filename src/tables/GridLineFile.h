#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Tables stored as line files of a fixed number of lines per entry (crafts, loans, unmatched
// resources). One mechanism reads and writes them all, on a grid's rows as its model holds
// them: every row, the heading first (StringGridModel::allRows()).

// The entries of a line file; an entry cut short by the end of the file gets empty cells.
std::vector<QStringList> readLineFileEntries(const QString& path, int linesPerEntry);
// The same from a file's bytes.
std::vector<QStringList> lineFileEntries(const QByteArray& bytes, int linesPerEntry);

// The lines of every row below the heading whose cell 0 is not empty, in order.
QStringList entryLines(const std::vector<QStringList>& rows);

// Writes those lines as the file, whole or not at all. A cell holding a line break (pasted
// text) would split its entry across lines and shift every entry after it, so the save
// stops with a CellFailure at that cell and the file stays as it was.
void writeLineFileTable(const std::vector<QStringList>& rows, const QString& path);

#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class StringGrid;

// Tables stored as line files of a fixed number of lines per entry (crafts, loans, unmatched
// resources). One mechanism reads and writes them all.

// The entries of a line file; an entry cut short by the end of the file gets empty cells.
std::vector<QStringList> readLineFileEntries(const QString& path, int linesPerEntry);

// The lines of every row whose cell 0 is not empty, in grid order.
QStringList gridEntryLines(const StringGrid& grid);

// Writes those lines as the file, whole or not at all. A cell holding a line break (pasted
// text) would split its entry across lines and shift every entry after it, so the save
// stops at that cell, which becomes current, and the file stays as it was.
void writeGridLineFile(StringGrid& grid, const QString& path);

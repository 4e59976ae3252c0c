#include "ui/GridLineFile.h"

#include "core/LineFile.h"
#include "ui/StringGrid.h"

std::vector<QStringList> readLineFileEntries(const QString& path, int linesPerEntry)
{
    LineFileReader reader(path);
    std::vector<QStringList> entries;
    while (!reader.atEnd()) {
        QStringList entry;
        for (int line = 0; line < linesPerEntry; ++line)
            entry.append(reader.readLine());
        entries.push_back(entry);
    }
    return entries;
}

QStringList gridEntryLines(const StringGrid& grid)
{
    QStringList lines;
    for (const QStringList& entry : grid.entries())
        lines += entry;
    return lines;
}

void writeGridLineFile(const StringGrid& grid, const QString& path)
{
    writeLineFile(path, gridEntryLines(grid));
}

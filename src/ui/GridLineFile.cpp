/*
 * Turns line files into table entries and a grid back into lines, checking the grid for line
 * breaks before the file is touched.
 */
#include "ui/GridLineFile.h"

#include "core/Failure.h"
#include "core/LineFile.h"
#include "ui/StringGrid.h"

std::vector<QStringList> readLineFileEntries(const QString& path, int linesPerEntry)
{
    LineFileReader reader(path);
    std::vector<QStringList> entries;
    // `linesPerEntry` must be at least 1, or nothing is read and the loop never ends. Ten lines at
    // 4 per entry give three entries, the last with two empty cells.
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

namespace {

void refuseLineBreaks(StringGrid& grid)
{
    // Row 0 holds the column titles used in the message. Rows with an empty cell 0 are not
    // written, so they are not checked.
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(0, row).isEmpty())
            continue;
        for (int column = 0; column < grid.colCount(); ++column) {
            grid.convertCell(column, row, [&](const QString& text) {
                if (text.contains(u'\n') || text.contains(u'\r'))
                    throw Failure(QStringLiteral("В ячейке \"%1\" строки %2 есть перевод строки: в файле он разорвал бы "
                                                 "запись. Уберите его и сохраните ещё раз; файл не изменён.")
                                      .arg(grid.cell(column, 0))
                                      .arg(row));
                // The value is unused; convertCell is called for its handling of a failing cell.
                return 0;
            });
        }
    }
}

} // namespace

void writeGridLineFile(StringGrid& grid, const QString& path)
{
    refuseLineBreaks(grid);
    writeLineFile(path, gridEntryLines(grid));
}

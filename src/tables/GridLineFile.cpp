#include "tables/GridLineFile.h"

#include "core/Failure.h"
#include "core/LineFile.h"

namespace {

std::vector<QStringList> entriesOf(LineFileReader& reader, int linesPerEntry)
{
    std::vector<QStringList> entries;
    while (!reader.atEnd()) {
        QStringList entry;
        for (int line = 0; line < linesPerEntry; ++line)
            entry.append(reader.readLine());
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

std::vector<QStringList> readLineFileEntries(const QString& path, int linesPerEntry)
{
    LineFileReader reader(path);
    return entriesOf(reader, linesPerEntry);
}

std::vector<QStringList> lineFileEntries(const QByteArray& bytes, int linesPerEntry)
{
    LineFileReader reader = LineFileReader::fromBytes(bytes);
    return entriesOf(reader, linesPerEntry);
}

QStringList entryLines(const std::vector<QStringList>& rows)
{
    QStringList lines;
    for (size_t row = 1; row < rows.size(); ++row) {
        if (!rows[row].value(0).isEmpty())
            lines += rows[row];
    }
    return lines;
}

namespace {

void refuseLineBreaks(const std::vector<QStringList>& rows)
{
    const QStringList headings = rows.empty() ? QStringList() : rows.front();
    for (size_t row = 1; row < rows.size(); ++row) {
        const QStringList& cells = rows[row];
        if (cells.value(0).isEmpty())
            continue;
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const QString& text = cells[column];
            if (text.contains(u'\n') || text.contains(u'\r'))
                throw CellFailure(QStringLiteral("В ячейке \"%1\" строки %2 есть перевод строки: в файле он разорвал бы "
                                                 "запись. Уберите его и сохраните ещё раз; файл не изменён.")
                                      .arg(headings.value(column))
                                      .arg(row),
                    static_cast<int>(column), static_cast<int>(row));
        }
    }
}

} // namespace

void writeLineFileTable(const std::vector<QStringList>& rows, const QString& path)
{
    refuseLineBreaks(rows);
    writeLineFile(path, entryLines(rows));
}

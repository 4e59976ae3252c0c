/*
 * Converts the merit-point table between its fixed-size file records, MeritEntry values and the
 * text cells of the grid. Loading runs from a size-limited file through parseMeritTable to
 * meritRows; saving runs back from grid rows through entriesFromBody and formatMeritTable to a
 * replacement of the whole file. Text that is no number stops a conversion with a thrown failure,
 * while a cut last record or non-finite points are only reported, leaving the caller to decide.
 */
#include "ledgers/MeritTable.h"

#include "core/Failure.h"
#include "core/FileReading.h"
#include "core/LittleEndian.h"
#include "core/Regional.h"
#include "core/SafeWrite.h"
#include "core/ShortText.h"
#include "core/TextConversions.h"

#include <QFile>
#include <cmath>
MeritEntry MeritEntry::fromRecord(QByteArrayView record)
{
    Q_ASSERT(record.size() >= Size);
    // fromRawData wraps the caller's memory without copying it, so `bytes` must not outlive this
    // call.
    const QByteArray bytes = QByteArray::fromRawData(record.data(), Size);
    MeritEntry entry;
    entry.nick = readShortText(bytes, NickOffset, TextCapacity);
    entry.points = readDouble(bytes, PointsOffset);
    entry.description = readShortText(bytes, DescriptionOffset, TextCapacity);
    return entry;
}

QByteArray MeritEntry::toRecord() const
{
    QByteArray record(Size, '\0');
    writeShortText(record, NickOffset, TextCapacity, nick);
    writeDouble(record, PointsOffset, points);
    writeShortText(record, DescriptionOffset, TextCapacity, description);
    return record;
}

QString meritTablePath(const ProgramFolder& folder)
{
    return folder.path(u"\\database\\tableKP.txt");
}

MeritTableContent parseMeritTable(const QByteArray& bytes)
{
    MeritTableContent content;
    // Integer division leaves a partial last record out: 500 bytes give 2 entries from the first
    // 432, and the other 68 only set `truncated`.
    const qsizetype whole = bytes.size() / MeritEntry::Size;
    content.entries.reserve(whole);
    for (qsizetype i = 0; i < whole; ++i)
        content.entries.push_back(MeritEntry::fromRecord(QByteArrayView(bytes).sliced(i * MeritEntry::Size)));
    content.truncated = bytes.size() % MeritEntry::Size != 0;
    return content;
}

QByteArray formatMeritTable(const std::vector<MeritEntry>& entries)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(entries.size()) * MeritEntry::Size);
    for (const MeritEntry& entry : entries)
        bytes += entry.toRecord();
    return bytes;
}

MeritTableContent readMeritTable(const QString& path)
{
    return parseMeritTable(readWholeFile(path, OpenErrors::Stream, FileBounds::MeritTable));
}

bool meritTableReadFails(const QString& path)
{
    try {
        refuseOversizedFile(path, FileBounds::MeritTable);
        QFile file(path);
        openForReading(file, OpenErrors::Stream);
        // A table cut inside a row is read as far as it goes, then fails.
        return file.size() > FileBounds::MeritTable || file.size() % MeritEntry::Size != 0;
    } catch (const Failure&) {
        return true;
    }
}

void writeMeritTable(const QString& path, const std::vector<MeritEntry>& entries)
{
    replaceFile(path, formatMeritTable(entries));
}

QString rowsWithoutNumber(const std::vector<MeritEntry>& entries)
{
    QStringList rows;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Index 0 is grid row 1, under the heading, so i + 1 is the row the user sees.
        if (!std::isfinite(entries[i].points))
            rows.append(QStringLiteral("%1 (%2)").arg(i + 1).arg(entries[i].nick));
    }
    return rows.join(QStringLiteral(", "));
}

QStringList meritRow(const MeritEntry& entry)
{
    return {entry.nick, realToText(entry.points), entry.description};
}

std::vector<QStringList> meritRows(const std::vector<MeritEntry>& entries)
{
    std::vector<QStringList> rows;
    rows.reserve(entries.size());
    for (const MeritEntry& entry : entries)
        rows.push_back(meritRow(entry));
    return rows;
}

namespace {

std::vector<MeritEntry> entriesFromBody(std::span<const QStringList> body)
{
    std::vector<MeritEntry> entries;
    entries.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        const QStringList& row = body[i];
        // Tested before the points are converted, so a row without a nick is dropped even when its
        // points cell holds no number. value() also yields an empty text for a missing cell.
        if (row.value(0).isEmpty())
            continue;
        double points = 0.0;
        try {
            points = textToReal(row.value(1));
        } catch (const Failure&) {
            // The example is built with the current separator, so with a comma it reads 2,5.
            const QString example = QStringLiteral("2") + Regional::current().decimalSeparator() + u'5';
            // The failure names column 1, the points, and the grid row: `body` has no heading, so
            // its index 0 is row 1.
            throw CellFailure(QStringLiteral("КП у «%1» — только число, например 12 или %2.").arg(row.value(0), example),
                1, static_cast<int>(i) + 1);
        }
        entries.push_back({row.value(0), points, row.value(2)});
    }
    return entries;
}

} // namespace

std::vector<MeritEntry> meritEntriesFromRows(const std::vector<QStringList>& rows)
{
    return entriesFromBody(rows);
}

std::vector<MeritEntry> meritEntriesFromGrid(const std::vector<QStringList>& rows)
{
    // subspan(1) needs at least one element, hence the separate answer for a grid without even a
    // heading.
    return rows.empty() ? std::vector<MeritEntry>() : entriesFromBody(std::span(rows).subspan(1));
}

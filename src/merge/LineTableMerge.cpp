/*
 * Adapts line tables and the news text to the entry merge and back to bytes. Line files are cut
 * into entries of linesPerEntry lines, while the news becomes entries of one line each. All
 * conflict handling is left to mergeEntries.
 */
#include "merge/LineTableMerge.h"

#include "core/LineFile.h"
#include "core/MemoText.h"
#include "merge/EntryMerge.h"
#include "tables/GridLineFile.h"

MergeResult mergeLineTableFiles(const QByteArray& base, const QByteArray& mine, const QByteArray& theirs,
    int linesPerEntry)
{
    return mergeEntries(lineFileEntries(base, linesPerEntry), lineFileEntries(mine, linesPerEntry),
        lineFileEntries(theirs, linesPerEntry));
}

QByteArray lineTableBytes(const std::vector<QStringList>& entries)
{
    // The blank first row takes the heading's place, so that entries[0] does not.
    std::vector<QStringList> rows{QStringList()}; // the heading, which is never stored
    rows.insert(rows.end(), entries.begin(), entries.end());
    return formatLineFile(entryLines(rows));
}

std::vector<QStringList> newsEntries(const QString& text)
{
    std::vector<QStringList> entries;
    // Splitting an empty text would give one empty line. With that as the base, mine's A and
    // theirs' B would both be edits of it and conflict; with no entries they are two additions.
    if (text.isEmpty())
        return entries; // no line at all, so that lines added on both sides are both kept
    const QStringList lines = text.split(u'\n');
    entries.reserve(size_t(lines.size()));
    for (const QString& line : lines)
        entries.push_back({line});
    return entries;
}

QString newsText(const std::vector<QStringList>& entries)
{
    QStringList lines;
    lines.reserve(qsizetype(entries.size()));
    for (const QStringList& entry : entries)
        lines.append(entry.value(0));
    // Undoes the split, a final line break included: "a" followed by a break becomes "a" and "",
    // and joins back the same. No entries give an empty text.
    return lines.join(u'\n');
}

MergeResult mergeNews(const QString& base, const QString& mine, const QString& theirs)
{
    return mergeEntries(newsEntries(base), newsEntries(mine), newsEntries(theirs));
}

MergeResult mergeNewsFiles(const QByteArray& base, const QByteArray& mine, const QByteArray& theirs)
{
    return mergeNews(decodeMemoText(base), decodeMemoText(mine), decodeMemoText(theirs));
}

QByteArray newsBytes(const std::vector<QStringList>& entries)
{
    return encodeMemoText(newsText(entries));
}

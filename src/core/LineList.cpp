/*
 * Converts between code page 1251 bytes and a list of lines, in memory and on disk. Loading
 * accepts mixed line ends, while saving writes CR LF after every item, so a loaded file may be
 * saved with different bytes.
 */
#include "core/LineList.h"

#include "core/Cp1251.h"
#include "core/FileReading.h"
#include "core/SafeWrite.h"

QStringList parseLineList(const QByteArray& bytes)
{
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    QStringList items;
    // Room for every line at once: the catalogue's tens of thousands grew the list many times.
    items.reserve(QByteArrayView(bytes.constData(), end).count('\n') + 1);
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            items.append(fromCp1251(QByteArrayView(bytes.constData() + start, i - start)));
            // CR LF counts as one break, but LF CR as two, with an empty item between. The bound
            // keeps a CR just before the NUL from looking past the end.
            i += (c == '\r' && i + 1 < end && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Only a last line without a break is left here: "a\r\nb" adds "b", "a\r\n" adds nothing.
    if (start < end)
        items.append(fromCp1251(QByteArrayView(bytes.constData() + start, end - start)));
    return items;
}

QByteArray formatLineList(const QStringList& items)
{
    QByteArray bytes;
    for (const QString& item : items) {
        bytes += toCp1251(item);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList loadLineList(const QString& path)
{
    return parseLineList(readWholeFile(path, OpenErrors::Stream, FileBounds::LineList));
}

void saveLineList(const QString& path, const QStringList& items)
{
    replaceFile(path, formatLineList(items));
}

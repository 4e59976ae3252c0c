/*
 * Converts multi-line text between its '\n' form in memory and its CR LF form in code page 1251
 * files, and loads and saves it that way.
 */
#include "core/MemoText.h"

#include "core/Cp1251.h"
#include "core/FileReading.h"
#include "core/SafeWrite.h"

QString decodeMemoText(const QByteArray& bytes)
{
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    QByteArray normalised;
    // Breaks only shrink or keep their size, so `end` bytes are enough.
    normalised.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        if (bytes[i] == '\r') {
            normalised += '\n';
            // "a\r\nb" has one break, "a\r\r\nb" two.
            if (i + 1 < end && bytes[i + 1] == '\n')
                ++i;
        } else {
            normalised += bytes[i];
        }
    }
    return fromCp1251(normalised);
}

QByteArray encodeMemoText(const QString& text)
{
    QString withBreaks = text;
    // Expects bare '\n' breaks; a CR already before one would be written twice and read back as an
    // extra break.
    withBreaks.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return toCp1251(withBreaks);
}

QString loadMemoText(const QString& path, qint64 bound)
{
    return decodeMemoText(readWholeFile(path, OpenErrors::Stream, bound));
}

void saveMemoText(const QString& path, const QString& text)
{
    replaceFile(path, encodeMemoText(text));
}

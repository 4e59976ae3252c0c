#pragma once

#include "core/FileReading.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A text file of one value per line. Reading takes a line up to LF, drops a CR right before it,
// stops at byte 26, and yields empty text for lines past the end.
class LineFileReader {
public:
    // Numbered line-file errors; a file beyond `bound` bytes is refused with the size message.
    explicit LineFileReader(const QString& path, qint64 bound = FileBounds::LineFile);
    static LineFileReader fromBytes(const QByteArray& bytes);

    bool atEnd() const { return m_position >= m_end; }
    QString readLine();

private:
    LineFileReader() = default;
    void setBytes(QByteArray bytes);

    QByteArray m_bytes;
    qsizetype m_position = 0;
    qsizetype m_end = 0;
};

// Every value followed by CR LF.
QByteArray formatLineFile(const QStringList& values);

// Writes the file anew and whole; numbered line-file errors.
void writeLineFile(const QString& path, const QStringList& values);

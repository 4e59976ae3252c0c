#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/Failure.h"

// A headerless sequence of fixed-size records, read from the start (or after a header) to the end.
class RecordFileReader {
public:
    explicit RecordFileReader(const QString& path); // "Cannot open file ..."

    bool atEnd() const { return m_file.atEnd(); }
    qint64 size() const { return m_file.size(); }

    // The next `size` bytes; a shorter remainder is "Stream read error".
    QByteArray read(int size);
    // The same bytes, left to be read again.
    QByteArray peek(int size);
    // Passes `size` bytes by without reading them; a shorter remainder is "Stream read error".
    void skip(qint64 size);

private:
    QFile m_file;
};

Failure streamReadError();

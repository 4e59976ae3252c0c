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
    // `size` bytes from `offset`, then reading goes on after them; "Stream read error" when fewer are there.
    QByteArray readAt(qint64 offset, int size);

private:
    QFile m_file;
};

Failure streamReadError();

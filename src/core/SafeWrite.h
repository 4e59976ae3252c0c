#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Which texts a failed write reports: the stream ones ("Cannot create file ...") or the
// numbered line-file ones ("File access denied", "I/O error %d").
enum class WriteErrors { Stream, LineFile };

// Replaces the file whole or not at all: the bytes go to a temporary file beside it,
// which takes the file's place only once everything was written.
void replaceFile(const QString& path, const QByteArray& bytes, WriteErrors errors = WriteErrors::Stream);

struct FileReplacement {
    QString path;
    QByteArray bytes;
};

// Replaces files that belong together: every one is written to a temporary file beside it
// first, and they take their places only once all of them were written, so a failure never
// leaves a new file beside an old partner.
void replaceFiles(const std::vector<FileReplacement>& files, WriteErrors errors = WriteErrors::Stream);

#pragma once

#include <QByteArray>
#include <QString>

// Which texts a failed write reports: the stream ones ("Cannot create file ...") or the
// numbered line-file ones ("File access denied", "I/O error %d").
enum class WriteErrors { Stream, LineFile };

// Replaces the file whole or not at all: the bytes go to a temporary file beside it,
// which takes the file's place only once everything was written.
void replaceFile(const QString& path, const QByteArray& bytes, WriteErrors errors = WriteErrors::Stream);

#pragma once

#include <QByteArray>
#include <QString>

// A multi-line text as a text box holds it ('\n' between lines) and as its file stores it
// (CR LF between lines, nothing added at the end).
QString decodeMemoText(const QByteArray& bytes); // every CR LF, CR or LF is one break; stops at NUL
QByteArray encodeMemoText(const QString& text);

// "Cannot open file ..."; a file beyond `bound` bytes is refused with the size message.
QString loadMemoText(const QString& path, qint64 bound);
void saveMemoText(const QString& path, const QString& text); // "Cannot create file ..."

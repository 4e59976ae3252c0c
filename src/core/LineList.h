#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A whole file of lines as a list box or combo box holds it: items split at CR LF, LF or CR,
// no empty item for a final line end, the text ending at a NUL byte.
QStringList parseLineList(const QByteArray& bytes);
QByteArray formatLineList(const QStringList& items); // every item followed by CR LF

QStringList loadLineList(const QString& path);               // "Cannot open file ..."
void saveLineList(const QString& path, const QStringList& items); // "Cannot create file ..."

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A whole file of lines as a list box or combo box holds it: items split at CR LF, LF or CR,
// no empty item for a final line end, the text ending at a NUL byte.
QStringList parseLineList(const QByteArray& bytes);
QByteArray formatLineList(const QStringList& items); // every item followed by CR LF

// "Cannot open file ..."; a file beyond the line-list bound is refused.
QStringList loadLineList(const QString& path);
void saveLineList(const QString& path, const QStringList& items); // "Cannot create file ..."

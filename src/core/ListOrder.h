#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The order in which the program lists names, the same on every file system.

// As NTFS orders a folder's names: each UTF-16 unit upper-cased on its own, then compared
// by value; names that differ only in letter case (possible off Windows) by value after that.
bool ntfsNameLess(const QString& a, const QString& b);
void sortAsNtfs(QStringList& names);

// Collections named by their date ("22.12.2026.txt", day.month.year) come first, the newest
// first; the other names follow as NTFS orders them.
void sortCollections(QStringList& names);

// The day a collection's name gives ("22.12.2026.txt", day.month.year), if it gives one.
std::optional<QDate> collectionDate(const QString& name);

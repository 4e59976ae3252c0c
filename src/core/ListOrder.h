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
bool collectionLess(const QString& a, const QString& b);
void sortCollections(QStringList& names);

// How a list shows a folder's entries: each entry's name in the list, and their order.
struct ListedOrder {
    QString (*nameOf)(const QString& entry);
    bool (*less)(const QString& a, const QString& b);
    void (*sortAll)(QStringList& names); // the same order, for many names at once
};

// A folder listed again: the list of its names sorted, worked out from the previous listing
// and its sorted names where only a few entries came or went, none where it cannot be (then
// the names are sorted anew). File systems keep the order of the entries that stay, so the
// entries that differ are found in one pass, and only they are placed or taken out.
std::optional<QStringList> sortedAfterFewChanges(const QStringList& listedBefore, const QStringList& sortedBefore,
    const QStringList& listed, const ListedOrder& order);

// The names of a folder's listing in `order`: those of the previous listing where it is the
// same, placed where a few entries came or went, else sorted anew.
QStringList sortedListing(const QStringList& listed, const QStringList& listedBefore, const QStringList& sortedBefore,
    const ListedOrder& order);

// The day a collection's name gives ("22.12.2026.txt", day.month.year), if it gives one.
std::optional<QDate> collectionDate(const QString& name);

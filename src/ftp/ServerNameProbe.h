#pragma once

#include <QString>
#include <QStringList>

// Whether the server keeps a name in code page 1251 byte for byte. Every copy sends names so,
// and a server that takes them as UTF-8 turns each Cyrillic letter into junk.
enum class NameKeeping {
    Kept,
    Changed,
    Unknown, // the server would not store the probe file
};

namespace ServerNameProbe {

// Stored in the root folder, where no folder download looks, by a name of Cyrillic letters.
extern const QString FileName;
extern const QString Folder;

// Only names beyond ASCII can suffer, so only a listing with one is worth the probe.
bool isWorthProbing(const QStringList& listed);

// What a listing of the root folder says of the probe file just stored: there by its name, there
// by another (its ASCII start and end survive any re-encoding), or not listed at all.
NameKeeping keepingIn(const QStringList& listed);

} // namespace ServerNameProbe

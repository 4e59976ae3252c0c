/*
 * Judges from folder listings whether a server alters names beyond ASCII: one check decides if a
 * probe is worthwhile, the other reads its outcome.
 */
#include "ftp/ServerNameProbe.h"

#include "core/ServerNames.h"

#include <algorithm>

namespace ServerNameProbe {

const QString FileName = QStringLiteral("~tevrin-ПроверкаИмёнЁё.tmp");
const QString Folder = QStringLiteral("/tevrin");

bool isWorthProbing(const QStringList& listed)
{
    return std::any_of(listed.begin(), listed.end(), [](const QString& name) { return isBeyondAscii(name); });
}

NameKeeping keepingIn(const QStringList& listed)
{
    if (listed.contains(FileName))
        return NameKeeping::Kept;
    // The exact name was ruled out above, so a match here is taken for the probe file with altered
    // letters.
    const bool renamed = std::any_of(listed.begin(), listed.end(), [](const QString& name) {
        return name.startsWith(QStringLiteral("~tevrin-")) && name.endsWith(QStringLiteral(".tmp")) && isBeyondAscii(name);
    });
    return renamed ? NameKeeping::Changed : NameKeeping::Unknown;
}

} // namespace ServerNameProbe

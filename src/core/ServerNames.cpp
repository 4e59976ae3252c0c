/*
 * Sorts the names a server listed into those to fetch and those to skip, then words the message
 * about the skipped ones. Each name gets one verdict from an ordered chain of tests, and the
 * skipped list keeps no verdict with it. The message therefore runs the same classification again
 * over that list, so both passes must agree.
 */
#include "core/ServerNames.h"

#include "core/FileNames.h"
#include "core/SafeWrite.h"

#include <QSet>

#include <algorithm>

namespace {

enum class Skip { No, Rule, Own, Reencoded };

// What a name says of itself.
Skip skipOf(QStringView name)
{
    // Tested first, so a re-encoded name that also breaks the file-name rule still counts as
    // re-encoded.
    if (looksReencodedByServer(name))
        return Skip::Reencoded;
    if (!isPlainFileName(name))
        return Skip::Rule;
    if (isProgramOwnName(name))
        return Skip::Own;
    return Skip::No;
}

} // namespace

bool isBeyondAscii(QStringView name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0x7F; });
}

ServerNames sortServerNames(const QStringList& listed, bool serverChangesNames)
{
    ServerNames names;
    QSet<QString> seen;
    QSet<QString> taken; // the fetched names, case folded
    for (const QString& name : listed) {
        if (name == u"." || name == u".." || seen.contains(name))
            continue;
        // Recorded before any verdict, so a skipped name listed twice is reported once.
        seen.insert(name);
        if (serverChangesNames && isBeyondAscii(name)) {
            names.skipped.append(name);
            names.changedByServer.append(name);
            continue;
        }
        const Skip skip = skipOf(name);
        if (skip == Skip::Reencoded)
            names.reencoded.append(name);
        if (skip != Skip::No) {
            names.skipped.append(name);
            continue;
        }
        // Only accepted names are folded into `taken`: of "A.txt" and "a.txt" the first is fetched
        // and the second is a twin, but a skipped name never makes a later one a twin.
        const QString folded = name.toCaseFolded();
        if (taken.contains(folded)) {
            names.skipped.append(name);
            names.caseTwins.append(name);
            continue;
        }
        taken.insert(folded);
        names.files.append(name);
    }
    return names;
}

bool looksReencodedByServer(QStringView name)
{
    return name.contains(u"\u043F\u0457\u0405");
}

bool isProgramOwnName(QStringView name)
{
    // Ours are written in small letters; the server's copy may be in any.
    return isOwnTemporaryName(name) || isOwnTemporaryName(name.toString().toLower());
}

QString skippedNamesText(const ServerNames& names, const QStringList& skippedBefore)
{
    QStringList shown;
    for (const QString& name : skippedBefore)
        shown.append(QStringLiteral("«") + name + QStringLiteral("»"));
    bool own = false;
    bool reencoded = false;
    for (const QString& name : names.skipped) {
        shown.append(QStringLiteral("«") + name + QStringLiteral("»"));
        // Case twins passed this test when sorted, so they set neither flag; their sentence
        // depends on `caseTwins` instead.
        const Skip skip = skipOf(name);
        own = own || skip == Skip::Own;
        reencoded = reencoded || skip == Skip::Reencoded;
    }
    QString text = QStringLiteral("Сервер FTP прислал имена, которые не могут быть именами файлов в папке программы: %1. "
                                  "Эти файлы не загружены, остальные загружены.")
                       .arg(shown.join(QStringLiteral(", ")));
    if (own)
        text += u' ' + ServerNameTexts::OwnNames;
    if (!names.caseTwins.isEmpty())
        text += u' ' + ServerNameTexts::CaseTwins;
    if (!names.changedByServer.isEmpty())
        text += QStringLiteral("\n\n") + ServerNameTexts::ChangedByServer;
    else if (reencoded)
        text += u' ' + ServerNameTexts::Reencoded;
    return text;
}

/*
 * Splits a server's listing into usable and refused names with fileNameFault() and words the
 * message about the refused ones.
 */
#include "core/ServerNames.h"

#include "core/FileNames.h"

ServerNames sortServerNames(const QStringList& listed)
{
    ServerNames names;
    for (const QString& name : listed) {
        const FileNameFault fault = fileNameFault(name);
        if (fault == FileNameFault::None)
            names.files.append(name);
        else if (fault != FileNameFault::DotName)
            names.skipped.append(name);
    }
    return names;
}

QString skippedNamesText(const QStringList& skipped)
{
    QStringList shown;
    for (const QString& name : skipped)
        shown.append(QStringLiteral("«") + name + QStringLiteral("»"));
    // The names go in through a single arg() call, so a "%1" inside a name stays as it is.
    return QStringLiteral("Сервер FTP прислал имена, которые не могут быть именами файлов в папке программы: %1. "
                          "Эти файлы не загружены, остальные загружены.")
        .arg(shown.join(QStringLiteral(", ")));
}

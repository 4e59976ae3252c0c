#include "core/ProgramFolder.h"

#include "core/SafeWrite.h"

#include <QDir>
#include <QDirIterator>

ProgramFolder::ProgramFolder(QString root) : m_root(QDir::cleanPath(std::move(root)))
{
    if (m_root.endsWith(u'/') && m_root.size() > 1)
        m_root.chop(1);
}

QString ProgramFolder::path(QStringView relative) const
{
    QString tail = relative.toString();
    tail.replace(u'\\', u'/');
    return m_root + tail;
}

std::optional<QString> ProgramFolder::fileIn(QStringView folder, const QString& fileName) const
{
    if (!isPlainFileName(fileName))
        return std::nullopt;
    return path(folder) + u'/' + fileName;
}

QStringList listFolderEntries(const QString& folderPath)
{
    QStringList names;
    QDirIterator it(folderPath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (!isOwnTemporaryName(it.fileName()))
            names.append(it.fileName());
    }
    return names;
}

const QStringList& localDataFolders()
{
    static const QStringList folders = {QStringLiteral("\\soklan"), QStringLiteral("\\database"),
                                        QStringLiteral("\\nalogi"), QStringLiteral("\\zakazi")};
    return folders;
}

QStringList foldersOfSaves(const ProgramFolder& folder)
{
    QStringList folders = {folder.root(), folder.path(u"\\backup")};
    for (const QString& relative : localDataFolders())
        folders.append(folder.path(relative));
    return folders;
}

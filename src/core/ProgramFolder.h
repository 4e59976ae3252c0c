#pragma once

#include "core/FileNames.h"

#include <QString>
#include <QStringList>

#include <optional>

// The folder of the executable; every local file lives below it.
class ProgramFolder {
public:
    explicit ProgramFolder(QString root);

    const QString& root() const { return m_root; }

    // A fixed relative path such as "\\database\\tableKP.txt" (backslashes, as users know them).
    QString path(QStringView relative) const;

    // A file of a user- or server-given name inside one of the folders ("\\soklan", ...);
    // empty when the name breaks the file-name rule and so could point elsewhere or fail on Windows.
    std::optional<QString> fileIn(QStringView folder, const QString& fileName) const;

private:
    QString m_root;
};

// Every entry of a folder (files and folders of any attribute) in the order the file system
// returns them, but for the temporary files of our own saves; a missing folder gives none.
QStringList listFolderEntries(const QString& folderPath);

// The four data folders ("\\soklan", ...), as relative paths.
const QStringList& localDataFolders();
// The program's folder, its data folders and the backup folder, where saves leave their
// temporary files.
QStringList foldersOfSaves(const ProgramFolder& folder);

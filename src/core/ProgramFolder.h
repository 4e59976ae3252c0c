#pragma once

#include "core/FileNames.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The folder of the executable; every local file lives below it.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& root);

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
// The same with our own temporary files among them, for the sweep that removes those.
QStringList listEveryFolderEntry(const QString& folderPath);

// The four data folders ("\\soklan", ...), as relative paths.
const QStringList& localDataFolders();
// The program's folder, its data folders and the backup folder, where saves leave their
// temporary files.
QStringList foldersOfSaves(const ProgramFolder& folder);
// Folder listings for the refreshes of the lists. While a hold lasts, each folder is listed
// once and every refresh gets that listing: for spans in which nothing changes the folders.
// Outside a hold a folder is listed again unless the folder itself tells that no entry came,
// went or was renamed since it was last listed.
class FolderListings {
public:
    class Hold {
    public:
        explicit Hold(FolderListings& listings) : m_listings(listings) { ++m_listings.m_holds; }
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        FolderListings& m_listings;
    };

    QStringList entries(const QString& folderPath);
    bool holding() const { return m_holds > 0; }
    // A listing just read by someone else (without our temporary files), served by the next
    // hold: only for spans in which nothing changes the folder in between. Dropped when a
    // listing is asked outside a hold or the hold ends.
    void keep(const QString& folderPath, const QStringList& entries);

private:
    struct Listed {
        QStringList entries;
        QByteArray raw;       // the names as the file system gave them
        qint64 changedNs = 0; // the folder's own change time when it was listed
        quint64 identity = 0; // which folder it was, where the file system tells
        qint64 listedNs = 0;  // when it was listed, by the same clock
    };
    QStringList listedAgain(const QString& folderPath);

    int m_holds = 0;
    QHash<QString, QStringList> m_held;
    QHash<QString, Listed> m_listed;
};

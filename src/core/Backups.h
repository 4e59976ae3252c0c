#pragma once

#include "core/ProgramFolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One kept copy of a shared file.
struct BackupCopy {
    QString path;
    QDateTime time; // when the file was replaced, local time
    qint64 size = 0;
};

// A shared file and its kept copies, oldest first.
struct BackedUpFile {
    QString folder; // "\\database", ...
    QString name;
    QList<BackupCopy> copies;
};

// Before the save path replaces a file of the data folders, the old content is kept in
// "<program folder>\backup\<data folder>\<file name>\<time>.bak", where nothing is ever
// listed for upload. A backup is a second name of the old file (a copy where the disk keeps
// no second names), so it is whole or absent. While an object lives, every replace below its
// program folder keeps such copies, the newest `kept()` per file.
class SharedFileBackups {
public:
    static constexpr int DefaultKept = 20;
    static constexpr int MostKept = 1000;

    explicit SharedFileBackups(ProgramFolder folder);
    ~SharedFileBackups();
    SharedFileBackups(const SharedFileBackups&) = delete;
    SharedFileBackups& operator=(const SharedFileBackups&) = delete;

    const ProgramFolder& programFolder() const { return m_folder; }
    QString backupFolder() const;

    int kept() const { return m_kept; }
    // Stored in "\backup\kept.txt"; takes effect at the next replace of each file.
    void setKept(int kept);

    // Every shared file that has copies, by folder and name.
    QList<BackedUpFile> files() const;

    // Puts copies back through the save path, as one group: the current files become copies
    // themselves first. Each copy goes back to the file it was taken of.
    void restore(const QList<BackupCopy>& copies) const;

private:
    friend class ReplacedCopies;

    ProgramFolder m_folder;
    int m_kept = DefaultKept;
};

// The copies one group of replacements keeps: taken before the first file is replaced, dropped
// again when the replace fails, and the oldest beyond the limit removed once it succeeded.
class ReplacedCopies {
public:
    // Targets outside every program's data folders, or not there yet, keep nothing.
    explicit ReplacedCopies(const QStringList& targets);
    ~ReplacedCopies();
    ReplacedCopies(const ReplacedCopies&) = delete;
    ReplacedCopies& operator=(const ReplacedCopies&) = delete;

    // The folders the copies were added to, for the caller's folder syncs.
    const QStringList& folders() const { return m_folders; }
    void syncFolders() const;
    // The replace went through: older copies beyond the limit go.
    void keep();

private:
    struct Copy {
        QString target;
        QString path;
        QStringList older; // the copies already there, oldest first
        int kept;
    };
    std::vector<Copy> m_copies;
    QStringList m_folders;
    bool m_kept = false;
};

// The file in the data folders that a copy was taken of.
QString backupTarget(const SharedFileBackups& backups, const BackupCopy& copy);

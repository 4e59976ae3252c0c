#pragma once

#include "core/Failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Which texts a failed open reports: the stream ones ("Cannot create file ...") or the
// numbered line-file ones ("File access denied", "I/O error %d"). Failures past the open
// (a full disk, a failed sync or rename) are reported in Russian for every kind of file.
enum class WriteErrors { Stream, LineFile };

// Replaces the file whole or not at all: the bytes go to a temporary file beside it, synced
// to the disk, which then takes the file's place. On any failure the old file stays as it was.
void replaceFile(const QString& path, const QByteArray& bytes, WriteErrors errors = WriteErrors::Stream);

struct FileReplacement {
    QString path;
    QByteArray bytes;
};

// Replaces files that belong together as one: after a failure, and after a crash once the
// program starts again, either all of them are new or all are as they were.
void replaceFiles(const std::vector<FileReplacement>& files, WriteErrors errors = WriteErrors::Stream);

// Changes to several files that take effect together (see replaceFiles); a group that is
// not committed leaves every file as it was.
class FileGroup {
public:
    FileGroup() = default;
    ~FileGroup();
    FileGroup(const FileGroup&) = delete;
    FileGroup& operator=(const FileGroup&) = delete;

    // Writes the new content beside the file now; it takes the file's place at commit().
    void write(const QString& path, const QByteArray& bytes, WriteErrors errors = WriteErrors::Stream);
    // New content already written and synced into a temporary file of ours beside `path`.
    void adopt(const QString& path, const QString& temporary);
    void remove(const QString& path);
    // Folder syncs can wait for syncFolders() (a folder download); a group of one only.
    void commit(bool syncFolderNow = true);

    bool isEmpty() const { return m_steps.empty(); }
    // Folders that a commit(false) changed besides the targets' own (the kept copies').
    const QStringList& foldersLeftUnsynced() const { return m_unsyncedFolders; }

    struct Step {
        enum Kind { Replace, Remove } kind;
        QString target;
        QString staged; // the new content (Replace)
        QString backup; // a second name of the old content, empty while there is none
    };

private:
    void commitOne(Step& step, bool syncFolderNow);
    void commitJournalled();
    void makeBackups();
    void rollBack(std::size_t doneSteps);
    void dropTemporaries();

    std::vector<Step> m_steps;
    QStringList m_unsyncedFolders;
    bool m_committed = false;
};

// A temporary file name of ours ("~tevrin-xxxxxxxx.tmp") in the folder of `path`; every staged
// and backup file of a save is named so.
QString temporaryNameFor(const QString& path);
bool isSaveTemporaryName(QStringView fileName);
// Whether a name is one of ours (the temporaries, the group journal and a journal set aside),
// so that lists and uploads leave them out.
bool isOwnTemporaryName(QStringView fileName);

// Writes bytes into a new temporary file beside `path`, synced; returns its path.
// Failures name `shownPath` (`path` when empty); those of the open are in the texts of `errors`.
QString writeTemporary(const QString& path, const QByteArray& bytes, WriteErrors errors,
    const QString& shownPath = QString());

// "Файл "%s" не сохранён: диск заполнен. ..." with the native path and the cause.
Failure saveFailure(const QString& path, int systemError);
// The cause of a failed save in the user's words: "диск заполнен", "нет прав", ...
QString saveFailureCause(int systemError);
// A failed open of a file to be written, in the texts of `errors`.
Failure createFailure(const QString& path, int systemError, WriteErrors errors);

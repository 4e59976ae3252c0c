#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// The few file calls a save is made of, each returning 0 or the platform's error number
// (errno, or GetLastError on Windows), so that no result goes unchecked.
namespace SafeWriteCalls {

// A file open for writing: a descriptor, or a HANDLE on Windows.
struct OpenFile {
    std::intptr_t handle = -1;
    bool isOpen() const { return handle != -1; }
};

// Creates a file that must not exist yet; `likeFile`, when it exists, lends its permissions.
int createNew(const QString& path, const QString& likeFile, OpenFile& file);
// Writes all bytes, resuming after short writes and interrupted calls.
int writeAll(OpenFile& file, const char* data, std::int64_t size);
// Brings the file's data to the disk.
int sync(OpenFile& file);
int close(OpenFile& file);

// Whether files may be closed unsynced and brought to the disk later, all in one step, by
// syncClosedFiles: far cheaper than one sync per file. Not on Windows, where each file is
// flushed through its own handle before it closes.
bool canSyncClosedFiles();
// Brings the data of files already written and closed to the disk.
int syncClosedFiles(const QStringList& paths);

// Puts `from` in the place of `to`, atomically, replacing a file that is there.
int replace(const QString& from, const QString& to);
// 0 when nothing keeps the file from being replaced now; on Windows, another program that
// holds it open without letting others delete it does (after a brief wait for it to let go).
int checkReplaceable(const QString& path);
// A second name for an existing file, so its content outlives a replace.
int hardLink(const QString& existing, const QString& newName);
int remove(const QString& path);
// Makes the renames and removals inside a folder reach the disk.
int syncFolder(const QString& folder);
// Whether a replace needs syncFolder() after it to be on the disk (not where moves are written through).
bool foldersNeedSync();

// The file system keeps no second names (FAT and the like): a copy has to serve.
bool linksUnsupported(int error);
bool isNotFound(int error);
bool alreadyExists(int error);

} // namespace SafeWriteCalls

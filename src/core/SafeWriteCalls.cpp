/*
 * Wraps the system's create, write, sync, close, rename, link and delete calls, once for Windows
 * and once for POSIX, so that callers on both get a plain error number. A new file goes through
 * createNew, writeAll, sync and close on one OpenFile; replace then puts it in place and
 * syncFolder makes the rename last. The Windows half waits for other programs to let go of a file
 * and relies on write-through moves, so its folder sync does nothing. The POSIX half repeats
 * interrupted opens, writes and syncs. The only state is the handle in OpenFile, which close
 * resets.
 */
#include "core/SafeWriteCalls.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SafeWriteCalls {

#ifdef Q_OS_WIN

namespace {

std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE handleOf(const OpenFile& file)
{
    return reinterpret_cast<HANDLE>(file.handle);
}

// A virus scanner or another copy of the program may hold the file for a moment.
bool isMomentary(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// Runs the call up to 20 times with 50 ms between tries, so a file that stays held costs about
// 0.95 s (19 waits) before its error comes back. An error that waiting cannot cure, such as a
// missing file, returns at once.
template <typename Call>
int retryWhileHeld(Call call)
{
    constexpr int Attempts = 20;
    for (int attempt = 1;; ++attempt) {
        if (call())
            return 0;
        // Read straight after the failed call, since a later system call may overwrite it.
        const DWORD error = GetLastError();
        if (!isMomentary(error) || attempt == Attempts)
            return static_cast<int>(error);
        Sleep(50);
    }
}

// Windows refuses to replace or remove a file that another program holds open without
// letting others delete it, and calls that access denied; the sharing conflict is the truth.
int trueCauseFor(const std::wstring& name, int error)
{
    if (error != ERROR_ACCESS_DENIED)
        return error;
    // Asks for delete access without deleting anything. If the open succeeds, no other handle
    // stands in the way and the denial was a real one, so the first error is kept.
    HANDLE handle = CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return error;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : error;
}

} // namespace

int createNew(const QString& path, const QString& likeFile, OpenFile& file)
{
    Q_UNUSED(likeFile); // new files take the folder's permissions
    // CREATE_NEW fails when the name is taken, which alreadyExists() recognises. Share mode 0
    // keeps other programs out of the file until it is closed.
    HANDLE handle =
        CreateFileW(nativePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    file.handle = reinterpret_cast<std::intptr_t>(handle);
    return 0;
}

int writeAll(OpenFile& file, const char* data, std::int64_t size)
{
    while (size > 0) {
        // WriteFile takes a 32-bit count, so a large buffer goes out in pieces of at most 1 GiB.
        // Cast directly, a size of exactly 4 GiB would become 0.
        const DWORD chunk = size > (1 << 30) ? DWORD(1 << 30) : DWORD(size);
        DWORD written = 0;
        if (!WriteFile(handleOf(file), data, chunk, &written, nullptr))
            return static_cast<int>(GetLastError());
        // A write that succeeds without taking a byte would keep the loop going forever; it is
        // reported as a full disk.
        if (written == 0)
            return ERROR_DISK_FULL;
        data += written;
        size -= written;
    }
    return 0;
}

int sync(OpenFile& file)
{
    return FlushFileBuffers(handleOf(file)) ? 0 : static_cast<int>(GetLastError());
}

int close(OpenFile& file)
{
    const bool closed = CloseHandle(handleOf(file));
    file.handle = -1;
    return closed ? 0 : static_cast<int>(GetLastError());
}

bool canSyncClosedFiles()
{
    return false;
}

int syncClosedFiles(const QStringList& paths)
{
    Q_UNUSED(paths); // each was flushed before it closed
    return 0;
}

int replace(const QString& from, const QString& to)
{
    // Write-through: the move is on the disk when the call returns, so no folder sync follows.
    const std::wstring source = nativePath(from);
    const std::wstring target = nativePath(to);
    // The retry comes first and the cause is looked up only for the error that is left after it; a
    // success (0) passes through trueCauseFor() unchanged.
    return trueCauseFor(target, retryWhileHeld([&] {
        return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }));
}

int checkReplaceable(const QString& path)
{
    const std::wstring name = nativePath(path);
    return retryWhileHeld([&] {
        // The probe shares everything itself, so it collides only with a handle that does not
        // share deletion. A missing file is an error here too, which isNotFound() tells apart.
        HANDLE handle = CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(handle);
        return true;
    });
}

int hardLink(const QString& existing, const QString& newName)
{
    return CreateHardLinkW(nativePath(newName).c_str(), nativePath(existing).c_str(), nullptr)
               ? 0
               : static_cast<int>(GetLastError());
}

int remove(const QString& path)
{
    const std::wstring name = nativePath(path);
    return trueCauseFor(name, retryWhileHeld([&] { return DeleteFileW(name.c_str()) != 0; }));
}

int syncFolder(const QString& folder)
{
    Q_UNUSED(folder); // every move was written through
    return 0;
}

bool foldersNeedSync()
{
    return false;
}

bool linksUnsupported(int error)
{
    // A file that already has the largest number of links counts as well: the file system knows
    // links, but this file can get no more.
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_TOO_MANY_LINKS;
}

bool isNotFound(int error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool alreadyExists(int error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

#else

namespace {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

int fd(const OpenFile& file)
{
    return static_cast<int>(file.handle);
}

} // namespace

int createNew(const QString& path, const QString& likeFile, OpenFile& file)
{
    mode_t mode = 0666;
    struct stat existing {};
    // A failed stat leaves the default 0666, which the umask narrows as for an ordinary new file.
    // The mask 07777 drops the file type bits and keeps the permission bits.
    if (!likeFile.isEmpty() && ::stat(nativePath(likeFile).constData(), &existing) == 0)
        mode = existing.st_mode & 07777;
    const QByteArray name = nativePath(path);
    int descriptor;
    do {
        // O_EXCL makes the check for an existing file and the creation one step, so two programs
        // can never both create the same name. O_CLOEXEC keeps the descriptor out of programs
        // started meanwhile.
        descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return errno;
    file.handle = descriptor;
    return 0;
}

int writeAll(OpenFile& file, const char* data, std::int64_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd(file), data, size_t(size));
        if (written < 0) {
            // Interrupted before any byte was written, so data and size still fit and the same
            // write is repeated.
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        // A short write is normal: of 100 bytes with 60 taken, the next round writes the remaining
        // 40.
        data += written;
        size -= written;
    }
    return 0;
}

int sync(OpenFile& file)
{
    int result;
    do {
        result = ::fsync(fd(file));
    } while (result < 0 && errno == EINTR);
    return result < 0 ? errno : 0;
}

int close(OpenFile& file)
{
    // Not repeated when interrupted, unlike the other calls: the number may already belong to a
    // file that another thread has opened.
    const int result = ::close(fd(file));
    file.handle = -1;
    // After an interrupted close the descriptor is gone all the same, and the data was synced.
    return result < 0 && errno != EINTR ? errno : 0;
}

bool canSyncClosedFiles()
{
    return true;
}

int syncClosedFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        int descriptor;
        do {
            // fsync works on the file, not on the descriptor that wrote it, so a fresh read-only
            // one will do.
            descriptor = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0)
            return errno;
        OpenFile file{descriptor};
        const int error = sync(file);
        // The descriptor is closed even after a failed sync, and the sync error, being the earlier
        // one, is reported first. The first failing file ends the loop, leaving the later ones
        // unsynced.
        const int closeError = close(file);
        if (error || closeError)
            return error ? error : closeError;
    }
    return 0;
}

int replace(const QString& from, const QString& to)
{
    // rename swaps the name in one step, so a reader finds either the old file or the new one.
    // Both names must be on one file system, or it fails with EXDEV.
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) < 0 ? errno : 0;
}

int checkReplaceable(const QString& path)
{
    Q_UNUSED(path); // a rename replaces a file whoever holds it open
    return 0;
}

int hardLink(const QString& existing, const QString& newName)
{
    return ::link(nativePath(existing).constData(), nativePath(newName).constData()) < 0 ? errno : 0;
}

int remove(const QString& path)
{
    return ::unlink(nativePath(path).constData()) < 0 ? errno : 0;
}

int syncFolder(const QString& folder)
{
    int descriptor;
    do {
        // A folder can be opened only for reading, and that is enough for fsync. O_DIRECTORY
        // refuses a path that is not a folder.
        descriptor = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return errno;
    OpenFile file{descriptor};
    int error = sync(file);
    // Some file systems cannot sync a folder; their renames are as safe as they get.
    if (error == EINVAL || error == ENOTSUP)
        error = 0;
    const int closeError = close(file);
    return error ? error : closeError;
}

bool foldersNeedSync()
{
    return true;
}

bool linksUnsupported(int error)
{
    // Linux answers EPERM when the file system has no hard links. EXDEV means that the two names
    // lie on different file systems, where a copy still works.
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == EXDEV;
}

bool isNotFound(int error)
{
    return error == ENOENT;
}

bool alreadyExists(int error)
{
    return error == EEXIST;
}

#endif

} // namespace SafeWriteCalls

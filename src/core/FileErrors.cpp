/*
 * Turns platform error numbers into the program's two kinds of failure. One puts the system's own
 * description behind the file name; the other goes through lineFileErrorNumber to a number that
 * lineFileError has a text for. The last functions supply platform numbers for causes found
 * without a system call, and these can enter either path.
 */
#include "core/FileErrors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Call it straight after the failed operation, since a later system call may overwrite the value.
int lastSystemError()
{
#ifdef Q_OS_WIN
    return static_cast<int>(GetLastError());
#else
    return errno;
#endif
}

QString systemErrorDescription(int systemError)
{
    // Trimming comes first: a blank or line break behind the full stop would hide it from the
    // check.
    QString description = qt_error_string(systemError).trimmed();
    if (description.endsWith(u'.'))
        description.chop(1);
    return description;
}

Failure cannotCreateFile(const QString& path, int systemError)
{
    // One arg() call fills both places, so a path that itself holds "%2" is not taken for a
    // placeholder.
    return Failure(QStringLiteral("Cannot create file \"%1\". %2")
                       .arg(QDir::toNativeSeparators(path), systemErrorDescription(systemError)));
}

Failure cannotOpenFile(const QString& path, int systemError)
{
    return Failure(QStringLiteral("Cannot open file \"%1\". %2")
                       .arg(QDir::toNativeSeparators(path), systemErrorDescription(systemError)));
}

int lineFileErrorNumber(const QString& path, int systemError)
{
#ifdef Q_OS_WIN
    // Windows' own numbers are the ones users know; only the names it refuses and a full
    // disk have their own numbers there.
    Q_UNUSED(path);
    // Numbers such as ERROR_FILE_NOT_FOUND (2) and ERROR_ACCESS_DENIED (5) pass through the
    // default and already match the texts of lineFileError.
    switch (systemError) {
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return 3;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return 101;
    default:
        return systemError;
    }
#else
    switch (systemError) {
    case ENOENT:
        // ENOENT does not tell a missing file from a missing folder: "a/b.txt" gives 2 when "a"
        // exists and 3 when it does not.
        return QFileInfo(path).absoluteDir().exists() ? 2 : 3;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 101;
    case EIO:
        return 29; // as Windows numbers a failed write; 5 would say "access denied"
    default:
        return systemError;
    }
#endif
}

Failure lineFileError(int errorNumber)
{
    switch (errorNumber) {
    case 2:
        return Failure(QStringLiteral("File not found"));
    case 3:
        return Failure(QStringLiteral("Invalid filename"));
    case 4:
        return Failure(QStringLiteral("Too many open files"));
    case 5:
        return Failure(QStringLiteral("File access denied"));
    case 100:
        return Failure(QStringLiteral("Read beyond end of file"));
    case 101:
        return Failure(QStringLiteral("Disk full"));
    case 106:
        return Failure(QStringLiteral("Invalid numeric input"));
    default:
        return Failure(QStringLiteral("I/O error %1").arg(errorNumber));
    }
}

int invalidNameError()
{
#ifdef Q_OS_WIN
    return ERROR_INVALID_NAME;
#else
    return EINVAL;
#endif
}

int accessDeniedError()
{
#ifdef Q_OS_WIN
    return ERROR_ACCESS_DENIED;
#else
    return EACCES;
#endif
}

int folderInPlaceError()
{
#ifdef Q_OS_WIN
    return ERROR_ACCESS_DENIED; // what Windows answers for a folder opened as a file
#else
    return EISDIR;
#endif
}

int inputOutputError()
{
#ifdef Q_OS_WIN
    return ERROR_WRITE_FAULT;
#else
    return EIO;
#endif
}

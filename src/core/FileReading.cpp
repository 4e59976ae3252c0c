#include "core/FileReading.h"

#include "core/Failure.h"
#include "core/FileErrors.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

[[noreturn]] void failOpen(const QString& path, int systemError, OpenErrors errors)
{
    if (errors == OpenErrors::LineFile)
        throw lineFileError(lineFileErrorNumber(path, systemError));
    throw cannotOpenFile(path, systemError);
}

QString sizeText(qint64 bytes)
{
    // The largest unit that divides the bound evenly is used, so nothing is rounded: 262144 gives
    // "256 КБ", while 1500 stays in bytes.
    if (bytes % FileBounds::MiB == 0)
        return QStringLiteral("%1 МБ").arg(bytes / FileBounds::MiB);
    if (bytes % 1024 == 0)
        return QStringLiteral("%1 КБ").arg(bytes / 1024);
    return QStringLiteral("%1 байт").arg(bytes);
}

[[noreturn]] void failOversized(const QString& path, qint64 bound)
{
    throw Failure(QStringLiteral("Файл \"%1\" слишком велик: больше %2. Файл не открыт.")
                      .arg(QDir::toNativeSeparators(path), sizeText(bound)));
}

// The descriptor of the opened file; the error is taken right where the system reports it.
int openDescriptor(const QString& path, OpenErrors errors)
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        failOpen(path, static_cast<int>(GetLastError()), errors);
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        failOpen(path, ERROR_TOO_MANY_OPEN_FILES, errors);
    }
    return descriptor;
#else
    int descriptor;
    do {
        // Not held up by a pipe put where a file should be; a plain file reads as ever.
        descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        failOpen(path, errno, errors);
    // A folder opens for reading here; as a file it is refused with its own cause, and so is
    // anything else that is no plain file (a pipe, a device), which could block or never end.
    struct stat status;
    const int error = fstat(descriptor, &status) != 0 ? errno
                      : S_ISDIR(status.st_mode)       ? EISDIR
                      : !S_ISREG(status.st_mode)      ? EINVAL
                                                      : 0;
    if (error != 0) {
        ::close(descriptor);
        failOpen(path, error, errors);
    }
    return descriptor;
#endif
}

void closeDescriptor(int descriptor)
{
#ifdef Q_OS_WIN
    _close(descriptor);
#else
    ::close(descriptor);
#endif
}

} // namespace

void openForReading(QFile& file, OpenErrors errors, QIODevice::OpenMode extraMode)
{
    const QString path = file.fileName();
    const int descriptor = openDescriptor(path, errors);
    if (!file.open(descriptor, QIODevice::ReadOnly | extraMode, QFileDevice::AutoCloseHandle)) {
        closeDescriptor(descriptor);
        failOpen(path, lastSystemError(), errors);
    }
}

std::optional<QByteArray> readAtMost(QFile& file, qint64 bound)
{
    // The size of the file as opened: one swapped in after a check by name is caught here.
    if (file.size() > bound)
        return std::nullopt;
    // Never more than the bound and one byte, whatever size the file claimed (some claim none).
    QByteArray bytes;
    const qint64 firstRead = std::min(bound + 1, std::max<qint64>(file.size() + 1, 64 * FileBounds::KiB));
    while (bytes.size() <= bound) {
        const QByteArray piece =
            file.read(bytes.isEmpty() ? firstRead : std::min(bound + 1 - bytes.size(), FileBounds::MiB));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > bound)
        return std::nullopt;
    return bytes;
}

QByteArray readWholeFile(const QString& path, OpenErrors errors, qint64 bound)
{
    QFile file(path);
    openForReading(file, errors);
    std::optional<QByteArray> bytes = readAtMost(file, bound);
    if (!bytes)
        failOversized(path, bound);
    return std::move(*bytes);
}

void refuseOversizedFile(const QString& path, qint64 bound)
{
    const QFileInfo info(path);
    // A missing file or a folder passes silently, as does a file of exactly `bound` bytes.
    if (info.isFile() && info.size() > bound)
        failOversized(path, bound);
}

QList<QList<QByteArray>> fieldsOfOwnFile(const QString& path, qint64 bound)
{
    QList<QList<QByteArray>> lines;
    if (!QFileInfo::exists(path))
        return lines;
    QByteArray bytes;
    try {
        bytes = readWholeFile(path, OpenErrors::Stream, bound);
    } catch (const Failure&) {
        return lines;
    }
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line.split('\t'));
    }
    return lines;
}

bool isStorableField(const QString& text)
{
    for (QChar c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == u'\0')
            return false;
    return true;
}

#include "core/SafeWrite.h"

#include "core/FileErrors.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

[[noreturn]] void fail(const QString& path, int systemError, WriteErrors errors)
{
    if (errors == WriteErrors::LineFile)
        throw lineFileError(lineFileErrorNumber(path, systemError));
    throw cannotCreateFile(path, systemError);
}

} // namespace

void replaceFile(const QString& path, const QByteArray& bytes, WriteErrors errors)
{
    const QFileInfo info(path);
    // A file the user may not write keeps refusing, as it would if written in place.
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        fail(path, info.isDir() ? EISDIR : EACCES, errors);

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = lastSystemError();
        fail(path, error ? error : EACCES, errors);
    }
    if (file.write(bytes) != bytes.size()) {
        const int error = lastSystemError();
        file.cancelWriting();
        fail(path, error ? error : EIO, errors);
    }
    if (!file.commit()) {
        const int error = lastSystemError();
        fail(path, error ? error : EIO, errors);
    }
}

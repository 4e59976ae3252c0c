#include "core/SafeWrite.h"

#include "core/FileErrors.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <memory>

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
    replaceFiles({{path, bytes}}, errors);
}

void replaceFiles(const std::vector<FileReplacement>& files, WriteErrors errors)
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const FileReplacement& file : files) {
        const QFileInfo info(file.path);
        // A file the user may not write keeps refusing, as it would if written in place.
        if (info.exists() && (!info.isFile() || !info.isWritable()))
            fail(file.path, info.isDir() ? EISDIR : EACCES, errors);
        auto saved = std::make_unique<QSaveFile>(file.path);
        errno = 0;
        if (!saved->open(QIODevice::WriteOnly)) {
            const int error = lastSystemError();
            fail(file.path, error ? error : EACCES, errors);
        }
        if (saved->write(file.bytes) != file.bytes.size()) {
            const int error = lastSystemError();
            saved->cancelWriting();
            fail(file.path, error ? error : EIO, errors);
        }
        written.push_back(std::move(saved)); // an uncommitted save file removes its temporary file
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!written[i]->commit()) {
            const int error = lastSystemError();
            fail(files[i].path, error ? error : EIO, errors);
        }
    }
}

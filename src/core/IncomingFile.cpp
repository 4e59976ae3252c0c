#include "core/IncomingFile.h"

#include "core/SafeWrite.h"

#include <QFileInfo>

namespace Calls = SafeWriteCalls;

std::unique_ptr<IncomingFile> IncomingFile::receive(const QString& target)
{
    std::unique_ptr<IncomingFile> file(new IncomingFile(target));
    for (int attempt = 0;; ++attempt) {
        file->m_temporary = temporaryNameFor(target);
        const int error = Calls::createNew(file->m_temporary, target, file->m_file);
        if (!error)
            break;
        file->m_temporary.clear();
        if (!Calls::alreadyExists(error) || attempt == 9)
            throw createFailure(target, error, WriteErrors::Stream);
    }
    file->QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return file;
}

IncomingFile::IncomingFile(QString target) : m_target(std::move(target)) {}

IncomingFile::~IncomingFile()
{
    if (m_file.isOpen())
        Calls::close(m_file);
    if (!m_temporary.isEmpty())
        Calls::remove(m_temporary);
}

qint64 IncomingFile::readData(char*, qint64)
{
    return -1;
}

qint64 IncomingFile::writeData(const char* data, qint64 size)
{
    if (!m_file.isOpen())
        return -1;
    if (const int error = Calls::writeAll(m_file, data, size)) {
        setErrorString(saveFailure(m_target, error).message());
        return -1;
    }
    return size;
}

QString IncomingFile::finish()
{
    int error = m_file.isOpen() ? Calls::sync(m_file) : 0;
    if (m_file.isOpen()) {
        const int closeError = Calls::close(m_file);
        if (!error)
            error = closeError;
    }
    QIODevice::close();
    if (error)
        throw saveFailure(m_target, error);
    QString temporary = m_temporary;
    m_temporary.clear();
    return temporary;
}

ReceivedFiles::ReceivedFiles(bool together) : m_together(together) {}

ReceivedFiles::~ReceivedFiles()
{
    for (const Waiting& waiting : m_waiting)
        Calls::remove(waiting.temporary);
    // The files replaced before a failure stay replaced; at least bring that to the disk.
    for (const QString& folder : m_unsyncedFolders)
        Calls::syncFolder(folder);
}

void ReceivedFiles::add(std::unique_ptr<IncomingFile> file)
{
    const Waiting waiting{file->target(), file->finish()};
    if (m_together) {
        m_waiting.push_back(waiting);
        return;
    }
    FileGroup one;
    one.adopt(waiting.target, waiting.temporary);
    one.commit(false);
    for (const QString& folder : QStringList{QFileInfo(waiting.target).absolutePath()} + one.foldersLeftUnsynced())
        if (!m_unsyncedFolders.contains(folder))
            m_unsyncedFolders.append(folder);
}

void ReceivedFiles::land()
{
    if (!m_waiting.empty()) {
        FileGroup group;
        for (const Waiting& waiting : m_waiting)
            group.adopt(waiting.target, waiting.temporary);
        m_waiting.clear();
        group.commit();
    }
    while (!m_unsyncedFolders.isEmpty()) {
        const QString folder = m_unsyncedFolders.takeFirst();
        if (const int error = Calls::syncFolder(folder))
            throw saveFailure(folder, error);
    }
}

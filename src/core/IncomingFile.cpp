/*
 * Takes downloads into temporary files beside their targets and puts them in place only at the
 * end. Pieces written to the device pass through writeData() into the temporary; finish(), called
 * after the last piece, closes it and gives its path to ReceivedFiles. land() then hands the
 * temporaries to one FileGroup for all files, or to one per file. The duty to delete a temporary
 * moves along with its path.
 */
#include "core/IncomingFile.h"

#include "core/SafeWrite.h"

#include <QFileInfo>

namespace Calls = SafeWriteCalls;

std::unique_ptr<IncomingFile> IncomingFile::receive(const QString& target)
{
    std::unique_ptr<IncomingFile> file(new IncomingFile(target));
    // At most ten tries, attempt 0 to 9, and only a name that is already taken earns another one.
    for (int attempt = 0;; ++attempt) {
        file->m_temporary = temporaryNameFor(target);
        const int error = Calls::createNew(file->m_temporary, target, file->m_file);
        if (!error)
            break;
        // The destructor removes whatever m_temporary names, and a name that was not created here
        // may be somebody else's file.
        file->m_temporary.clear();
        if (!Calls::alreadyExists(error) || attempt == 9)
            throw createFailure(target, error, WriteErrors::Stream);
    }
    // Unbuffered, so that write() reaches writeData() at once and reports a failed write itself.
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

QString IncomingFile::finish(bool syncLater)
{
    const bool syncNow = !syncLater || !Calls::canSyncClosedFiles();
    int error = m_file.isOpen() && syncNow ? Calls::sync(m_file) : 0;
    if (m_file.isOpen()) {
        // Closed even after a failed sync; the earlier error is the one reported.
        const int closeError = Calls::close(m_file);
        if (!error)
            error = closeError;
    }
    QIODevice::close();
    if (error)
        throw saveFailure(m_target, error);
    QString temporary = m_temporary;
    // From here the caller has to place or delete the file. After a throw above, the path is still
    // set and the destructor removes it.
    m_temporary.clear();
    return temporary;
}

ReceivedFiles::ReceivedFiles(Landing landing) : m_landing(landing) {}

ReceivedFiles::~ReceivedFiles()
{
    for (const Waiting& waiting : m_waiting)
        Calls::remove(waiting.temporary);
}

void ReceivedFiles::add(std::unique_ptr<IncomingFile> file)
{
    const bool syncLater = m_landing == Landing::EachWhole && Calls::canSyncClosedFiles();
    m_waiting.push_back({file->target(), file->finish(syncLater), !syncLater});
}

void ReceivedFiles::land()
{
    if (m_waiting.empty())
        return;
    if (m_landing == Landing::EachWhole)
        return landEachWhole();
    FileGroup group;
    for (const Waiting& waiting : m_waiting) {
        if (beforeReplace)
            beforeReplace(waiting.target);
        group.adopt(waiting.target, waiting.temporary);
    }
    // The group now answers for the temporaries, also when its commit fails.
    m_waiting.clear();
    group.commit();
}

// One sync for all the data instead of one per file: with a thousand small files the syncs
// are most of the time a folder download takes on a disk.
void ReceivedFiles::landEachWhole()
{
    QStringList unsynced;
    for (const Waiting& waiting : m_waiting)
        if (!waiting.synced)
            unsynced.append(waiting.temporary);
    // The data has to be on the disk before a local file gives way to it; a failure here has
    // replaced nothing.
    if (const int error = Calls::syncClosedFiles(unsynced))
        throw saveFailure(m_waiting.front().target, error);

    QStringList folders;
    std::size_t handedOver = 0; // temporaries a replacement has taken, whether or not it worked
    try {
        for (std::size_t i = 0; i < m_waiting.size(); ++i) {
            const Waiting& waiting = m_waiting[i];
            if (beforeReplace)
                beforeReplace(waiting.target);
            FileGroup one;
            one.adopt(waiting.target, waiting.temporary);
            // Set before commit(), as `one` owns the temporary since adopt(). If the third of five
            // files fails in commit(), three entries are erased and two stay for the destructor;
            // if beforeReplace stops it, two are erased and three stay.
            handedOver = i + 1;
            one.commit(false);
            // The kept copy of the old file went into a folder of its own, synced with the rest.
            const QStringList changed = QStringList{QFileInfo(waiting.target).absolutePath()} + one.foldersLeftUnsynced();
            for (const QString& folder : changed)
                if (!folders.contains(folder))
                    folders.append(folder);
        }
    } catch (const Failure&) {
        m_waiting.erase(m_waiting.begin(), m_waiting.begin() + qsizetype(handedOver));
        // What was replaced stays replaced; at least bring that to the disk.
        for (const QString& folder : folders)
            Calls::syncFolder(folder);
        throw;
    }
    m_waiting.clear();
    for (const QString& folder : folders)
        if (const int error = Calls::syncFolder(folder))
            throw saveFailure(folder, error);
}

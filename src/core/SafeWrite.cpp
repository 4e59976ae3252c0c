/*
 * Saves files by writing new content to a temporary file beside each target and then moving it
 * into place. A FileGroup collects its steps first, and the targets stay untouched until commit().
 * A lone replacement needs a single atomic move; any other non-empty group goes through second
 * names of the old files and a journal, so it can be undone step by step. Each step carries the
 * names of its temporaries. A name is cleared once its file has moved or been dropped, and the
 * destructor removes those still named unless the group is marked committed.
 */
#include "core/SafeWrite.h"

#include "core/Backups.h"
#include "core/FileErrors.h"
#include "core/SafeWriteCalls.h"
#include "core/SafeWriteJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Calls = SafeWriteCalls;

namespace {

const QString TemporaryPrefix = QStringLiteral("~tevrin-");
const QString TemporarySuffix = QStringLiteral(".tmp");
constexpr int TemporaryLetters = 8;

bool exists(const QString& path)
{
    // QFileInfo::exists() follows links and is false for a link whose target is gone, yet the link
    // still occupies the name; hence the second test.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Each folder once, in the order first met.
QStringList foldersOf(const std::vector<FileGroup::Step>& steps)
{
    QStringList folders;
    for (const FileGroup::Step& step : steps)
        if (!folders.contains(folderOf(step.target)))
            folders.append(folderOf(step.target));
    return folders;
}

// Climbs from the first folder until it contains each of the others: "/app/a" and "/app/b/c" give
// "/app". The added slash keeps "/app/ab" from counting as inside "/app/a", and the climb ends at
// a root, which is its own parent.
QString commonFolder(const QStringList& folders)
{
    QString common = folders.value(0);
    for (const QString& folder : folders) {
        while (folder != common && !folder.startsWith(common.endsWith(u'/') ? common : common + u'/')) {
            const QString parent = QFileInfo(common).path();
            if (parent == common)
                break;
            common = parent;
        }
    }
    return common;
}

// Ignores a failed removal, as the save's outcome no longer depends on it. The name is cleared
// either way, so a second call does nothing.
void removeQuietly(QString& path)
{
    if (!path.isEmpty())
        Calls::remove(path);
    path.clear();
}

// A second name for the old content, so the group can put it back; a copy where the file
// system has no second names.
QString backUp(const QString& target)
{
    const QString backup = temporaryNameFor(target);
    const int error = Calls::hardLink(target, backup);
    if (!error)
        return backup;
    // Only a file system without second names leads on to the copy; any other link error ends the
    // save while the targets are still untouched.
    if (!Calls::linksUnsupported(error))
        throw saveFailure(target, error);
    QFile old(target);
    if (!old.open(QIODevice::ReadOnly))
        throw saveFailure(target, lastSystemError());
    const QByteArray bytes = old.readAll();
    // readAll() returns whatever it got even when reading broke off, so the error state has to be
    // asked. Otherwise a shortened copy could later be put back as the old content.
    if (old.error() != QFileDevice::NoError)
        throw saveFailure(target, inputOutputError());
    return writeTemporary(target, bytes, WriteErrors::Stream);
}

} // namespace

QString temporaryNameFor(const QString& path)
{
    // Not derived from the file's own name, which may already be as long as names can be.
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = TemporaryPrefix;
    for (int i = 0; i < TemporaryLetters; ++i)
        name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    return folderOf(path) + u'/' + name + TemporarySuffix;
}

bool isSaveTemporaryName(QStringView fileName)
{
    // The exact length, 8 + 8 + 4 = 20, is tested first; it keeps the prefix and suffix from
    // overlapping and the sliced() below within range.
    if (fileName.size() != TemporaryPrefix.size() + TemporaryLetters + TemporarySuffix.size()
        || !fileName.startsWith(TemporaryPrefix) || !fileName.endsWith(TemporarySuffix))
        return false;
    const QStringView letters = fileName.sliced(TemporaryPrefix.size(), TemporaryLetters);
    return std::all_of(letters.begin(), letters.end(),
        [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); });
}

bool isOwnTemporaryName(QStringView fileName)
{
    return fileName == SaveJournal::FileName || SaveJournal::isSetAsideName(fileName) || isSaveTemporaryName(fileName);
}

QString saveFailureCause(int systemError)
{
#ifdef Q_OS_WIN
    switch (systemError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("диск заполнен");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("нет прав");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("файл только для чтения");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("файл занят другой программой");
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
        return QStringLiteral("ошибка ввода-вывода");
    default:
        break;
    }
#else
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("диск заполнен");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав");
    case EROFS:
        return QStringLiteral("файл только для чтения");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    default:
        break;
    }
#endif
    return QStringLiteral("ошибка ввода-вывода (%1)").arg(systemErrorDescription(systemError));
}

Failure saveFailure(const QString& path, int systemError)
{
    return Failure(
        QStringLiteral("Файл \"%1\" не сохранён: %2").arg(QDir::toNativeSeparators(path), saveFailureCause(systemError)));
}

Failure createFailure(const QString& path, int systemError, WriteErrors errors)
{
    if (errors == WriteErrors::LineFile)
        return lineFileError(lineFileErrorNumber(path, systemError));
    return cannotCreateFile(path, systemError);
}

QString writeTemporary(const QString& path, const QByteArray& bytes, WriteErrors errors, const QString& shownPath)
{
    const QString& shown = shownPath.isEmpty() ? path : shownPath;
    Calls::OpenFile file;
    QString temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = temporaryNameFor(path);
        const int error = Calls::createNew(temporary, path, file);
        if (!error)
            break;
        // Only a name already taken is worth another draw, and the tenth such failure is reported
        // like any other.
        if (!Calls::alreadyExists(error) || attempt == 9)
            throw createFailure(shown, error, errors);
    }
    int error = Calls::writeAll(file, bytes.constData(), bytes.size());
    if (!error)
        error = Calls::sync(file);
    // The file is closed even after a failed write or sync, and the first error is the one
    // reported. A close error alone also fails the save, since it can be the first sign of lost
    // data.
    const int closeError = Calls::close(file);
    if (!error)
        error = closeError;
    if (error) {
        Calls::remove(temporary);
        throw saveFailure(shown, error);
    }
    return temporary;
}

void replaceFile(const QString& path, const QByteArray& bytes, WriteErrors errors)
{
    // When write() or commit() throws, the group's destructor clears away what was staged.
    FileGroup group;
    group.write(path, bytes, errors);
    group.commit();
}

void replaceFiles(const std::vector<FileReplacement>& files, WriteErrors errors)
{
    FileGroup group;
    for (const FileReplacement& file : files)
        group.write(file.path, file.bytes, errors);
    group.commit();
}

FileGroup::~FileGroup()
{
    if (!m_committed)
        dropTemporaries();
}

void FileGroup::write(const QString& path, const QByteArray& bytes, WriteErrors errors)
{
    const QFileInfo info(path);
    // A file the user may not write keeps refusing, as it would if written in place.
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        throw createFailure(path, info.isDir() ? folderInPlaceError() : accessDeniedError(), errors);
    // The step is added only after its temporary file is complete, so a failed write leaves no
    // step behind.
    m_steps.push_back({Step::Replace, path, writeTemporary(path, bytes, errors), QString()});
}

void FileGroup::adopt(const QString& path, const QString& temporary)
{
    // The group owns the temporary from here on: it moves it into place at commit or deletes it.
    m_steps.push_back({Step::Replace, path, temporary, QString()});
}

void FileGroup::remove(const QString& path)
{
    // A missing target adds no step, so a group made only of such removals stays empty and its
    // commit touches no file.
    if (exists(path))
        m_steps.push_back({Step::Remove, path, QString(), QString()});
}

void FileGroup::commit(bool syncFolderNow)
{
    // A single replacement is atomic by itself and needs no journal. The journalled way always
    // syncs its folders, so syncFolderNow matters only here.
    if (m_steps.size() == 1 && m_steps.front().kind == Step::Replace)
        commitOne(m_steps.front(), syncFolderNow);
    else if (!m_steps.empty())
        commitJournalled();
    // Not reached when a commit throws, so the destructor then removes the leftovers, unless
    // rollBack() has already set the flag.
    m_committed = true;
}

void FileGroup::commitOne(Step& step, bool syncFolderNow)
{
    ReplacedCopies copies({step.target});
    if (syncFolderNow)
        copies.syncFolders();
    else
        m_unsyncedFolders.append(copies.folders());
    // The old content keeps a second name until the new one is on the disk, so a failed
    // folder sync can still put it back. Without folder syncs there is nothing to put back,
    // and a second name of a file another program holds open could not even be removed.
    if (syncFolderNow && Calls::foldersNeedSync() && exists(step.target)) {
        const int error = Calls::hardLink(step.target, step.backup = temporaryNameFor(step.target));
        if (error) {
            // No file of this name was made, so it must not be taken for a backup when a failed
            // sync is undone below.
            step.backup.clear();
            if (!Calls::linksUnsupported(error))
                throw saveFailure(step.target, error);
        }
    }
    if (const int error = Calls::replace(step.staged, step.target))
        throw saveFailure(step.target, error);
    // The temporary has become the target, so there is nothing left under this name to remove.
    step.staged.clear();
    if (syncFolderNow) {
        if (const int error = Calls::syncFolder(folderOf(step.target))) {
            // replace() returns 0 on success, so this branch means the old content is back; the
            // folder is synced again to bring that to the disk too.
            if (!step.backup.isEmpty() && !Calls::replace(step.backup, step.target)) {
                step.backup.clear();
                Calls::syncFolder(folderOf(step.target));
            }
            throw saveFailure(step.target, error);
        }
    }
    removeQuietly(step.backup);
    copies.keep();
}

void FileGroup::makeBackups()
{
    // A file that cannot be replaced stops the group before a second name of it exists, as
    // that name could not be removed while the file is held.
    for (const Step& step : m_steps)
        if (exists(step.target))
            if (const int error = Calls::checkReplaceable(step.target))
                throw saveFailure(step.target, error);
    // Each backup is noted in its step as it is made, so if a later one fails the destructor can
    // remove the earlier ones. A target that does not exist keeps an empty backup, which tells
    // rollBack() to delete rather than restore.
    for (Step& step : m_steps)
        if (exists(step.target))
            step.backup = backUp(step.target);
    // The second names must be on the disk before the journal that relies on them is written.
    for (const QString& folder : foldersOf(m_steps))
        if (const int error = Calls::syncFolder(folder))
            throw saveFailure(m_steps.front().target, error);
}

void FileGroup::commitJournalled()
{
    const QStringList folders = foldersOf(m_steps);
    const QString journalFolder = commonFolder(folders);
    if (!SaveJournal::rollBack(journalFolder)) // a group that an earlier failure left half done
        throw saveFailure(m_steps.front().target, inputOutputError());
    makeBackups();
    QStringList replaced;
    for (const Step& step : m_steps)
        if (step.kind == Step::Replace)
            replaced.append(step.target);
    ReplacedCopies copies(replaced);
    copies.syncFolders();
    // Written after the backups exist and before the first target changes, so that each change
    // made below is already on record.
    SaveJournal::write(journalFolder, m_steps);

    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        Step& step = m_steps[i];
        int error = 0;
        if (step.kind == Step::Replace) {
            error = Calls::replace(step.staged, step.target);
            if (!error)
                step.staged.clear();
        } else {
            error = Calls::remove(step.target);
        }
        if (error) {
            // Step i itself did not happen, so only those before it are undone: a failure at index
            // 2 reverts 1, then 0.
            rollBack(i);
            throw saveFailure(step.target, error);
        }
    }
    int error = 0;
    for (const QString& folder : folders)
        if (!error)
            error = Calls::syncFolder(folder);
    // Removing the journal is what completes the group. It waits for the folder syncs, because
    // without it a half-finished change could no longer be undone.
    if (!error)
        error = SaveJournal::remove(journalFolder);
    if (error) {
        // All steps are done by now, so all of them are reverted.
        rollBack(m_steps.size());
        throw saveFailure(m_steps.front().target, error);
    }
    for (Step& step : m_steps)
        removeQuietly(step.backup);
    copies.keep();
}

void FileGroup::rollBack(std::size_t doneSteps)
{
    bool restored = true;
    for (std::size_t i = doneSteps; i-- > 0;) {
        Step& step = m_steps[i];
        const int error = step.backup.isEmpty() ? Calls::remove(step.target) : Calls::replace(step.backup, step.target);
        // A step without a backup had no file before it, so finding none now counts as restored. A
        // backup that could not be moved back keeps its name in the step.
        if (error && !(step.backup.isEmpty() && Calls::isNotFound(error)))
            restored = false;
        else
            step.backup.clear();
    }
    for (const QString& folder : foldersOf(m_steps))
        if (Calls::syncFolder(folder))
            restored = false;
    // Whatever could not be put back now stays recorded, for the next start to finish.
    if (restored && !SaveJournal::remove(commonFolder(foldersOf(m_steps))))
        dropTemporaries();
    else
        for (Step& step : m_steps)
            removeQuietly(step.staged);
    // Keeps the destructor from deleting the backups that a remaining journal refers to, although
    // the commit failed.
    m_committed = true;
}

void FileGroup::dropTemporaries()
{
    for (Step& step : m_steps) {
        removeQuietly(step.staged);
        removeQuietly(step.backup);
    }
}

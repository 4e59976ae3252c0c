/*
 * Writes the steps of a file group as lines of text and, after an interruption, undoes them from
 * that text. The presence of the journal is what marks a group as open, so write() puts it in
 * place whole and rollBack() deletes it last, which lets a failed undo run again. Names are stored
 * relative to the folder and turned back into paths by resolve(), which refuses those that point
 * elsewhere. recoverInterruptedSaves() undoes the groups of all folders first and only then cleans
 * up and lists what is left.
 */
#include "core/SafeWriteJournal.h"

#include "core/ProgramFolder.h"
#include "core/SafeWriteCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Calls = SafeWriteCalls;

namespace {

const QByteArray Header = "tevrin-journal 1";
const QByteArray Trailer = "end";

struct Entry {
    bool replace = true;
    QString target;
    QString staged;
    QString backup;
};

QByteArray relativeTo(const QDir& folder, const QString& path)
{
    return path.isEmpty() ? QByteArray() : folder.relativeFilePath(path).toUtf8();
}

// Only names inside the journal's own folder are followed.
std::optional<QString> resolve(const QString& folder, const QByteArray& relative)
{
    // An empty field means that the step has no such file and gives an empty string; nullopt is
    // kept for a name that is refused.
    if (relative.isEmpty())
        return QString();
    const QString name = QString::fromUtf8(relative);
    if (QDir::isAbsolutePath(name) || name.split(u'/').contains(QStringLiteral("..")))
        return std::nullopt;
    return folder + u'/' + name;
}

// The two failures differ: nullopt means that the journal could not be opened, so rollBack() keeps
// it for another try. An empty list means that its content is not ours, so rollBack() has nothing
// to undo and just removes it.
std::optional<std::vector<Entry>> readEntries(const QString& folder)
{
    QFile file(SaveJournal::pathIn(folder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The final line break leaves an empty last element. A journal with one step splits into
    // header, step, "end" and "", so the trailer is at size - 2 and the steps lie between it and
    // the header.
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Placed whole by a rename, so a journal without its last line is none of ours.
    if (lines.size() < 3 || lines.front() != Header || lines[lines.size() - 2] != Trailer || !lines.back().isEmpty())
        return std::vector<Entry>();
    std::vector<Entry> entries;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 4 || (fields[0] != "R" && fields[0] != "D"))
            return std::vector<Entry>();
        const auto target = resolve(folder, fields[1]);
        const auto staged = resolve(folder, fields[2]);
        const auto backup = resolve(folder, fields[3]);
        if (!target || target->isEmpty() || !staged || !backup)
            return std::vector<Entry>();
        entries.push_back({fields[0] == "R", *target, *staged, *backup});
    }
    return entries;
}

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

namespace SaveJournal {

QString pathIn(const QString& folder)
{
    return folder + u'/' + FileName;
}

void write(const QString& folder, const std::vector<FileGroup::Step>& steps)
{
    const QDir base(folder);
    QByteArray bytes = Header + '\n';
    for (const FileGroup::Step& step : steps) {
        bytes += step.kind == FileGroup::Step::Replace ? "R" : "D";
        for (const QString* name : {&step.target, &step.staged, &step.backup})
            bytes += '\t' + relativeTo(base, *name);
        bytes += '\n';
    }
    bytes += Trailer + '\n';

    // The steps must not be empty. Errors name the first target because the user knows that file
    // and not the journal.
    const QString& shown = steps.front().target;
    const QString temporary = writeTemporary(pathIn(folder), bytes, WriteErrors::Stream, shown);
    if (const int error = Calls::replace(temporary, pathIn(folder))) {
        Calls::remove(temporary);
        throw saveFailure(shown, error);
    }
    // Until the folder is synced, a crash could lose the journal's name while later changes
    // survive. If the sync fails, the journal is taken away again, so the next start finds no
    // group to undo.
    if (const int error = Calls::syncFolder(folder)) {
        remove(folder);
        throw saveFailure(shown, error);
    }
}

bool rollBack(const QString& folder)
{
    if (!QFileInfo::exists(pathIn(folder)))
        return true;
    const std::optional<std::vector<Entry>> entries = readEntries(folder);
    if (!entries)
        return false;
    bool restored = true;
    QStringList folders;
    // Undone from the last step to the first, so that a file changed by two steps ends with its
    // oldest content.
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
        int error = 0;
        // A backup that exists goes back over the target. Without a recorded backup, the target is
        // deleted only if the staged file is gone, which shows that it was moved into place; a
        // staged file still there means that the step never ran. A backup recorded but missing was
        // put back by an earlier try, so the target is left alone.
        if (exists(entry->backup))
            error = Calls::replace(entry->backup, entry->target);
        else if (entry->replace && entry->backup.isEmpty() && !exists(entry->staged) && exists(entry->target))
            error = Calls::remove(entry->target); // it was new, made by the group
        if (error)
            restored = false;
        const QString entryFolder = QFileInfo(entry->target).absolutePath();
        if (!folders.contains(entryFolder))
            folders.append(entryFolder);
    }
    // The restored names must be on the disk before the journal goes, or a crash could leave a
    // half-undone group with no record of it.
    for (const QString& entryFolder : folders)
        if (Calls::syncFolder(entryFolder))
            restored = false;
    return restored && remove(folder) == 0;
}

int remove(const QString& folder)
{
    const int error = Calls::remove(pathIn(folder));
    // A journal that is already gone counts as removed, but the folder is still synced, as that
    // removal may not have reached the disk.
    if (error && !Calls::isNotFound(error))
        return error;
    return Calls::syncFolder(folder);
}

} // namespace SaveJournal

void recoverInterruptedSaves(const QStringList& folders, FolderListings& listings)
{
    // One failure does not stop the loop: the groups in the other folders are still put back.
    bool groupsPutBack = true;
    for (const QString& folder : folders)
        if (!SaveJournal::rollBack(folder))
            groupsPutBack = false;
    // A group still recorded needs its backups for the next try.
    if (!groupsPutBack)
        return;
    for (const QString& folder : folders) {
        QStringList others;
        for (QString& name : listEveryFolderEntry(folder)) {
            // Names of ours never reach the listing, even when the file cannot be deleted or the
            // name belongs to a folder, which is left in place.
            if (!isOwnTemporaryName(name))
                others.append(std::move(name));
            else if (const QString path = folder + u'/' + name; !QFileInfo(path).isDir())
                Calls::remove(path);
        }
        // What is left is what the lists' first refresh would list again.
        listings.keep(folder, others);
    }
}

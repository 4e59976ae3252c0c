#include "core/SafeWriteJournal.h"

#include "core/FileErrors.h"
#include "core/ProgramFolder.h"
#include "core/SafeWriteCalls.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Calls = SafeWriteCalls;

namespace {

const QByteArray Header = "tevrin-journal 1";
const QByteArray Trailer = "end";
const QString SetAsidePrefix = SaveJournal::FileName + QStringLiteral(".refused-");

QByteArray relativeTo(const QDir& folder, const QString& path)
{
    return path.isEmpty() ? QByteArray() : folder.relativeFilePath(path).toUtf8();
}

// A recorded name: a plain one in the journal's folder, or one in a data folder below it, where
// a group across them (a nick change with the remembered sign-in) keeps its journal. Each part
// passes the gate of every outside name, so no separator of either kind, drive or dot gets by.
struct Name {
    QString dataFolder; // "\\soklan", or empty for the journal's own folder
    QString fileName;
    QString path;
};

std::optional<Name> nameIn(const QString& folder, const QByteArray& field)
{
    const QString text = QString::fromUtf8(field);
    if (text.toUtf8() != field)
        return std::nullopt;
    Name name;
    name.fileName = text;
    if (const qsizetype slash = text.indexOf(u'/'); slash >= 0) {
        name.dataFolder = u'\\' + text.left(slash);
        name.fileName = text.mid(slash + 1);
        if (!localDataFolders().contains(name.dataFolder))
            return std::nullopt;
    }
    const std::optional<QString> path = ProgramFolder(folder).fileIn(name.dataFolder, name.fileName);
    if (!path)
        return std::nullopt;
    name.path = *path;
    return name;
}

// A staged or backup file of the step's target: one of our temporaries beside it.
bool isTemporaryBeside(const std::optional<Name>& temporary, const Name& target)
{
    return temporary && isSaveTemporaryName(temporary->fileName) && temporary->dataFolder == target.dataFolder;
}

std::optional<SaveJournal::Entry> entryOf(const QString& folder, const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 4 || (fields[0] != "R" && fields[0] != "D"))
        return std::nullopt;
    const bool replace = fields[0] == "R";
    const std::optional<Name> target = nameIn(folder, fields[1]);
    if (!target || isOwnTemporaryName(target->fileName))
        return std::nullopt;
    SaveJournal::Entry entry{replace, target->path, QString(), QString()};
    // A replacement always has its new content staged; a removal never has.
    if (replace != !fields[2].isEmpty())
        return std::nullopt;
    if (replace) {
        const std::optional<Name> staged = nameIn(folder, fields[2]);
        if (!isTemporaryBeside(staged, *target))
            return std::nullopt;
        entry.staged = staged->path;
    }
    if (!fields[3].isEmpty()) {
        const std::optional<Name> backup = nameIn(folder, fields[3]);
        if (!isTemporaryBeside(backup, *target) || backup->path == entry.staged)
            return std::nullopt;
        entry.backup = backup->path;
    }
    return entry;
}

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// What became of the journal of a folder.
struct Outcome {
    enum { None, PutBack, Left, Refused } what = None;
    QString setAsideAs; // refused: its name now, empty when it could not be moved
};

enum class Reading { Read, Unreadable, Foreign };

Reading readJournal(const QString& path, QByteArray& bytes)
{
    // Ours is a plain file, placed whole by a rename; a link or a folder in its place is not.
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return Reading::Foreign;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Reading::Unreadable; // held by another program, say: tried again next time
    std::optional<QByteArray> read = readAtMost(file, SaveJournal::Bound);
    if (file.error() != QFileDevice::NoError)
        return Reading::Unreadable;
    if (!read)
        return Reading::Foreign;
    bytes = std::move(*read);
    return Reading::Read;
}

// Moved aside unread and untouched otherwise, under a name no other file has.
Outcome setAside(const QString& folder)
{
    const QString stamp = SetAsidePrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 100; ++n) {
        const QString name = n == 1 ? stamp : stamp + QStringLiteral("-%1").arg(n);
        const QString path = folder + u'/' + name;
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        if (Calls::replace(SaveJournal::pathIn(folder), path) != 0)
            break;
        Calls::syncFolder(folder);
        return {Outcome::Refused, name};
    }
    return {Outcome::Refused, QString()};
}

// Each folder of the steps once.
QStringList foldersOf(const std::vector<SaveJournal::Entry>& entries)
{
    QStringList folders;
    for (const SaveJournal::Entry& entry : entries)
        if (const QString folder = folderOf(entry.target); !folders.contains(folder))
            folders.append(folder);
    return folders;
}

bool putBack(const std::vector<SaveJournal::Entry>& entries, const QStringList& folders)
{
    bool restored = true;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        int error = 0;
        if (exists(entry->backup))
            error = Calls::replace(entry->backup, entry->target);
        else if (entry->replace && entry->backup.isEmpty() && !exists(entry->staged) && exists(entry->target))
            error = Calls::remove(entry->target); // it was new, made by the group
        if (error)
            restored = false;
    }
    for (const QString& entryFolder : folders)
        if (Calls::syncFolder(entryFolder))
            restored = false;
    return restored;
}

Outcome recover(const QString& folder)
{
    const QString path = SaveJournal::pathIn(folder);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    QByteArray bytes;
    const Reading reading = readJournal(path, bytes);
    if (reading == Reading::Unreadable)
        return {Outcome::Left, QString()};
    const std::optional<std::vector<SaveJournal::Entry>> entries =
        reading == Reading::Read ? SaveJournal::parse(bytes, folder) : std::nullopt;
    if (!entries)
        return setAside(folder);
    // A data folder that is not there is no group's: its sync would fail at every start.
    const QStringList folders = foldersOf(*entries);
    if (!std::all_of(folders.begin(), folders.end(), [](const QString& each) { return QFileInfo(each).isDir(); }))
        return setAside(folder);
    const bool putBackWhole = putBack(*entries, folders) && SaveJournal::remove(folder) == 0;
    return {putBackWhole ? Outcome::PutBack : Outcome::Left, QString()};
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

    const QString& shown = steps.front().target;
    // One the next start would not believe could not put the group back.
    if (!parse(bytes, folder))
        throw saveFailure(shown, invalidNameError());
    const QString temporary = writeTemporary(pathIn(folder), bytes, WriteErrors::Stream, shown);
    if (const int error = Calls::replace(temporary, pathIn(folder))) {
        Calls::remove(temporary);
        throw saveFailure(shown, error);
    }
    if (const int error = Calls::syncFolder(folder)) {
        remove(folder);
        throw saveFailure(shown, error);
    }
}

std::optional<std::vector<Entry>> parse(const QByteArray& bytes, const QString& folder)
{
    const QList<QByteArray> lines = bytes.split('\n');
    // Placed whole by a rename, so a journal without its last line is none of ours.
    if (lines.size() < 4 || lines.front() != Header || lines[lines.size() - 2] != Trailer || !lines.back().isEmpty())
        return std::nullopt;
    std::vector<Entry> entries;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        std::optional<Entry> entry = entryOf(folder, lines[i]);
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

bool isSetAsideName(QStringView fileName)
{
    // The prefix, "yyyyMMdd-HHmmss", and "-n" when that second had one already.
    if (!fileName.startsWith(SetAsidePrefix))
        return false;
    const QStringView stamp = fileName.sliced(SetAsidePrefix.size());
    const auto digits = [](QStringView text) {
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    const QList<QStringView> parts = stamp.split(u'-');
    return (parts.size() == 2 || parts.size() == 3) && parts[0].size() == 8 && digits(parts[0]) && parts[1].size() == 6
           && digits(parts[1]) && (parts.size() == 2 || (parts[2].size() <= 2 && digits(parts[2])));
}

bool rollBack(const QString& folder)
{
    const Outcome outcome = recover(folder);
    return outcome.what != Outcome::Left && !(outcome.what == Outcome::Refused && outcome.setAsideAs.isEmpty());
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

InterruptedSaves putBackInterruptedSaves(const QStringList& folders)
{
    InterruptedSaves found;
    for (const QString& folder : folders) {
        const Outcome outcome = recover(folder);
        if (outcome.what == Outcome::Left)
            found.leftoversRemovable = false;
        else if (outcome.what == Outcome::Refused)
            found.setAside.append({folder, outcome.setAsideAs});
    }
    return found;
}

void removeSaveLeftovers(const QStringList& folders, FolderListings& listings)
{
    for (const QString& folder : folders) {
        QStringList others;
        for (QString& name : listEveryFolderEntry(folder)) {
            if (!isOwnTemporaryName(name))
                others.append(std::move(name));
            else if (const QString path = folder + u'/' + name; isSaveTemporaryName(name) && !QFileInfo(path).isDir())
                Calls::remove(path);
        }
        // What is left is what the lists' first refresh would list again.
        listings.keep(folder, others);
    }
}

QList<SetAsideJournal> recoverInterruptedSaves(const QStringList& folders, FolderListings& listings)
{
    const InterruptedSaves found = putBackInterruptedSaves(folders);
    if (found.leftoversRemovable)
        removeSaveLeftovers(folders, listings);
    return found.setAside;
}

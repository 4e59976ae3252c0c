/*
 * Keeps time-stamped copies of shared data files so that a replaced version can be brought back.
 * Each SharedFileBackups enters itself in a registry, where ReplacedCopies looks up the owner of
 * every target before storing its present contents in a backup folder named after the file. A
 * ReplacedCopies has to be constructed before the files are replaced, and keep() called once the
 * replacement stands; otherwise its destructor removes the new copies. files() lists what is
 * stored, and restore() puts chosen copies back as one group.
 */
#include "core/Backups.h"

#include "core/Failure.h"
#include "core/FileErrors.h"
#include "core/FileReading.h"
#include "core/LineFile.h"
#include "core/SafeWrite.h"
#include "core/SafeWriteCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace Calls = SafeWriteCalls;

namespace {

// Fixed widths with the largest unit first make name order equal time order. The stamp is as long
// as this pattern, 19 characters, which stampTime() relies on.
const QString StampFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
const QString CopySuffix = QStringLiteral(".bak");
const QString KeptFile = QStringLiteral("\\backup\\kept.txt");
// A copy is read back whole before it is restored; no shared file comes near this.
constexpr qint64 CopyBound = 256 * FileBounds::MiB;

// Several copies of the program can live in one process (the tests run two side by side).
std::mutex registryLock;
// Callers hold registryLock for as long as they use the list.
std::vector<const SharedFileBackups*>& registry()
{
    static std::vector<const SharedFileBackups*> all;
    return all;
}

// Gives an invalid time unless the name is exactly a stamp and the suffix, 23 characters in all.
// Other files in a copy folder are thus neither listed nor pruned.
QDateTime stampTime(QStringView fileName)
{
    if (!fileName.endsWith(CopySuffix) || fileName.size() != StampFormat.size() + CopySuffix.size())
        return {};
    QDateTime time = QDateTime::fromString(fileName.first(StampFormat.size()).toString(), StampFormat);
    // The digits were written in UTC but parsed as local time; this relabels them without shifting
    // the clock.
    time.setTimeSpec(Qt::UTC);
    return time;
}

QString stampName(const QDateTime& utc)
{
    return utc.toString(StampFormat) + CopySuffix;
}

// The copies in a file's folder, oldest first; names sort by time.
QStringList copiesIn(const QString& folder)
{
    QStringList names;
    for (const QString& name : QDir(folder).entryList({u'*' + CopySuffix}, QDir::Files, QDir::Name))
        if (stampTime(name).isValid())
            names.append(name);
    return names;
}

// The pointer is used after registryLock is released, so a SharedFileBackups has to outlive any
// replacement in its folders.
struct Owner {
    const SharedFileBackups* backups = nullptr;
    QString dataFolder; // "database", ...
};

// Only a file directly in one of the data folders has an owner; for any other the pointer stays
// null and no copy is made.
Owner ownerOf(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    const std::lock_guard lock(registryLock);
    // Searched from the newest entry, so of two objects for the same program folder the later one
    // wins. Dropping the first character turns "\database" into "database".
    for (auto it = registry().rbegin(); it != registry().rend(); ++it)
        for (const QString& relative : localDataFolders())
            if ((*it)->programFolder().path(relative) == folder)
                return {*it, relative.mid(1)};
    return {};
}

Failure copyFailure(const QString& target, int error)
{
    return Failure(QStringLiteral("Файл \"%1\" не заменён: не удалось сохранить его резервную копию (%2).")
                       .arg(QDir::toNativeSeparators(target), saveFailureCause(error)));
}

// A second name where the disk allows it; otherwise a copy, written whole beside the
// copies and then given its name.
void makeCopy(const QString& target, const QString& copy, const QString& backupFolder)
{
    // A link shares the target's data, so it preserves the old version only if the target is then
    // replaced by a new file, not rewritten in place.
    int error = Calls::hardLink(target, copy);
    if (!error)
        return;
    if (!Calls::linksUnsupported(error))
        throw copyFailure(target, error);
    QFile old(target);
    if (!old.open(QIODevice::ReadOnly))
        throw copyFailure(target, lastSystemError());
    const QByteArray bytes = old.readAll();
    // A failed read also ends readAll(), with fewer bytes, so the error is checked before a short
    // copy can be stored.
    if (old.error() != QFileDevice::NoError)
        throw copyFailure(target, EIO);
    // Written under a temporary name outside the folders that copiesIn() lists, so a half-written
    // copy never carries a stamp.
    const QString temporary = writeTemporary(backupFolder + QStringLiteral("/copy"), bytes, WriteErrors::Stream, target);
    if ((error = Calls::replace(temporary, copy))) {
        Calls::remove(temporary);
        throw copyFailure(target, error);
    }
}

} // namespace

SharedFileBackups::SharedFileBackups(ProgramFolder folder) : m_folder(std::move(folder))
{
    const QString keptPath = m_folder.path(KeptFile);
    if (QFileInfo::exists(keptPath)) {
        try {
            bool ok = false;
            const int kept = LineFileReader(keptPath).readLine().trimmed().toInt(&ok);
            // Zero, a negative number or other text keeps the default; a number above MostKept is
            // cut down to it.
            if (ok && kept >= 1)
                m_kept = std::min(kept, MostKept);
        } catch (const Failure&) {
            // An unreadable setting keeps the default; saving it again mends the file.
        }
    }
    const std::lock_guard lock(registryLock);
    // The address itself is registered, so the object must stay where it is until its destructor
    // takes the entry out.
    registry().push_back(this);
}

SharedFileBackups::~SharedFileBackups()
{
    const std::lock_guard lock(registryLock);
    std::erase(registry(), this);
}

QString SharedFileBackups::backupFolder() const
{
    return m_folder.path(u"\\backup");
}

void SharedFileBackups::setKept(int kept)
{
    kept = std::clamp(kept, 1, MostKept);
    QDir().mkpath(backupFolder());
    writeLineFile(m_folder.path(KeptFile), {QString::number(kept)});
    // Set only after the file is written, so a failed write leaves the old limit in force. Surplus
    // copies go at the next keep(), not here.
    m_kept = kept;
}

QList<BackedUpFile> SharedFileBackups::files() const
{
    QList<BackedUpFile> files;
    for (const QString& relative : localDataFolders()) {
        const QString folder = backupFolder() + u'/' + relative.mid(1);
        for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            BackedUpFile file{relative, name, {}};
            const QString copies = folder + u'/' + name;
            for (const QString& copy : copiesIn(copies)) {
                const QFileInfo info(copies + u'/' + copy);
                // Stamps are in UTC; the listed time is local.
                file.copies.append({info.filePath(), stampTime(copy).toLocalTime(), info.size()});
            }
            if (!file.copies.isEmpty())
                files.append(file);
        }
    }
    return files;
}

void SharedFileBackups::restore(const QList<BackupCopy>& copies) const
{
    std::vector<FileReplacement> replacements;
    // All copies are read before any file is replaced, so an unreadable one stops the restore with
    // nothing changed.
    for (const BackupCopy& copy : copies)
        replacements.push_back({backupTarget(*this, copy), readWholeFile(copy.path, OpenErrors::Stream, CopyBound)});
    replaceFiles(replacements);
}

// Works back from the path: for a copy in "\backup\database\resi.txt", the folder holding it gives
// the file name and the folder above gives "database", so the target is resi.txt in "\database".
QString backupTarget(const SharedFileBackups& backups, const BackupCopy& copy)
{
    const QFileInfo file(QFileInfo(copy.path).absolutePath());
    const QString dataFolder = QFileInfo(file.absolutePath()).fileName();
    return backups.programFolder().path(QString(u'\\') + dataFolder) + u'/' + file.fileName();
}

ReplacedCopies::ReplacedCopies(const QStringList& targets)
{
    struct Planned {
        QString target;
        QString folder;
        QStringList older;
        int kept;
        QString backupFolder;
    };
    std::vector<Planned> planned;
    // One time for the whole group, later than every copy already there, so a pair's copies
    // carry the same name and names keep sorting by time even when the clock steps back.
    QDateTime stamp = QDateTime::currentDateTimeUtc();
    for (const QString& target : targets) {
        const Owner owner = ownerOf(target);
        // A target that does not exist yet has no old contents to keep.
        if (!owner.backups || !QFileInfo(target).isFile())
            continue;
        const QString backupFolder = owner.backups->backupFolder();
        const QString folder = backupFolder + u'/' + owner.dataFolder + u'/' + QFileInfo(target).fileName();
        const QStringList older = copiesIn(folder);
        // If the newest copy ends in second 10.500 and the clock says 10.200, the whole group is
        // stamped 10.501. Hence the separate planning loop: the stamp is final only after every
        // target has been seen.
        if (!older.isEmpty())
            stamp = std::max(stamp, stampTime(older.last()).addMSecs(1));
        planned.push_back({target, folder, older, owner.backups->kept(), backupFolder});
    }
    try {
        for (const Planned& plan : planned) {
            // mkpath() reports only failure, so a general I/O error stands in when the system
            // gives no cause.
            if (!QDir().mkpath(plan.folder))
                throw copyFailure(plan.target, lastSystemError() ? lastSystemError() : EIO);
            const QString path = plan.folder + u'/' + stampName(stamp);
            makeCopy(plan.target, path, plan.backupFolder);
            // Recorded only once the copy exists, so the cleanup below removes just what was made.
            m_copies.push_back({plan.target, path, plan.older, plan.kept});
            if (!m_folders.contains(plan.folder))
                m_folders.append(plan.folder);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the copies
        // already made are removed here.
        for (const Copy& copy : m_copies)
            Calls::remove(copy.path);
        throw;
    }
}

ReplacedCopies::~ReplacedCopies()
{
    if (m_kept)
        return;
    // This removes only the stamped name; where the copy is a link, the data stays under the
    // target's own name.
    for (const Copy& copy : m_copies)
        Calls::remove(copy.path);
}

void ReplacedCopies::syncFolders() const
{
    // A folder is noted only after its copy is, so front() exists whenever this loop runs. The
    // message names the first target, whichever folder failed.
    for (const QString& folder : m_folders)
        if (const int error = Calls::syncFolder(folder))
            throw copyFailure(m_copies.front().target, error);
}

void ReplacedCopies::keep()
{
    // Set before the pruning, so the destructor leaves the new copies alone however that ends.
    m_kept = true;
    for (const Copy& copy : m_copies) {
        const QString folder = QFileInfo(copy.path).absolutePath();
        // The list of older copies lacks the new one, hence the 1. With 5 older and 3 to keep, the
        // surplus is 3: the three oldest go, and two remain beside the new one. A surplus of zero
        // or less removes nothing.
        const qsizetype surplus = copy.older.size() + 1 - copy.kept;
        for (qsizetype i = 0; i < surplus; ++i)
            Calls::remove(folder + u'/' + copy.older[i]); // one too many left is harmless
    }
}

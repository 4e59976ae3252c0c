#include "core/ProgramFolder.h"

#include "core/SafeWrite.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <sys/stat.h>
#endif

ProgramFolder::ProgramFolder(const QString& root) : m_root(QDir::cleanPath(root))
{
    // A drive root such as "C:/" keeps its slash in cleanPath(); without it, path() can append a
    // tail that brings its own.
    if (m_root.endsWith(u'/') && m_root.size() > 1)
        m_root.chop(1);
}

// The relative path has to begin with a separator, as none is added: "C:/prog" and "\\backup" give
// "C:/prog/backup".
QString ProgramFolder::path(QStringView relative) const
{
    QString tail = relative.toString();
    tail.replace(u'\\', u'/');
    return m_root + tail;
}

std::optional<QString> ProgramFolder::fileIn(QStringView folder, const QString& fileName) const
{
    // Only the file name is checked; `folder` is taken as given.
    if (!isPlainFileName(fileName))
        return std::nullopt;
    return path(folder) + u'/' + fileName;
}

namespace {

enum class Temporaries { Leave, Keep };

bool wanted(const QString& name, Temporaries temporaries)
{
    return temporaries == Temporaries::Keep || !isOwnTemporaryName(name);
}

#ifndef Q_OS_WIN
// The names alone, straight from the directory, each ended by a zero: the iterator builds a file
// information for each entry, which for the member folder's thousands of profiles cost more than
// everything else of a refresh. Empty for a folder that cannot be read.
QByteArray rawEntryNames(const QString& folderPath)
{
    QByteArray names;
    if (DIR* dir = ::opendir(QFile::encodeName(folderPath).constData())) {
        // readdir is unsafe only on a stream shared between threads; this one is the call's own.
        while (const dirent* entry = ::readdir(dir)) { // NOLINT(concurrency-mt-unsafe)
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            names.append(name, qsizetype(std::strlen(name)) + 1);
        }
        ::closedir(dir);
    }
    return names;
}

QStringList decodedEntryNames(const QByteArray& raw, Temporaries temporaries)
{
    QStringList names;
    for (qsizetype at = 0; at < raw.size();) {
        const qsizetype end = raw.indexOf('\0', at);
        QString decoded = QFile::decodeName(raw.constData() + at);
        if (wanted(decoded, temporaries))
            names.append(std::move(decoded));
        at = end + 1;
    }
    return names;
}
#endif

QStringList listEntries(const QString& folderPath, Temporaries temporaries)
{
#ifndef Q_OS_WIN
    return decodedEntryNames(rawEntryNames(folderPath), temporaries);
#else
    QStringList names;
    QDirIterator it(folderPath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (wanted(it.fileName(), temporaries))
            names.append(it.fileName());
    }
    return names;
#endif
}

} // namespace

QStringList listFolderEntries(const QString& folderPath)
{
    return listEntries(folderPath, Temporaries::Leave);
}

QStringList listEveryFolderEntry(const QString& folderPath)
{
    return listEntries(folderPath, Temporaries::Keep);
}

FolderListings::Hold::~Hold()
{
    // Holds may nest: with two of them, the end of the first leaves the count at 1 and the
    // listings in place.
    if (--m_listings.m_holds == 0)
        m_listings.m_held.clear();
}

namespace {

struct FolderStamp {
    qint64 changedNs = -1; // -1: the folder could not be asked
    quint64 identity = 0;
};

// When an entry of the folder last came, went or was renamed: the folder's own modification
// time, which every such change moves on.
FolderStamp folderStamp(const QString& folderPath)
{
#ifndef Q_OS_WIN
    struct stat status {};
    if (::stat(QFile::encodeName(folderPath).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    const qint64 changed = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return {std::max(modified, changed), quint64(status.st_ino) ^ (quint64(status.st_dev) << 40)};
#else
    const QFileInfo info(folderPath);
    if (!info.isDir())
        return {};
    return {info.lastModified().toMSecsSinceEpoch() * 1000000, 0};
#endif
}

qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

// A change within this span of a listing may carry the same time as the folder had when it
// was listed (file systems keep coarse times, FAT two seconds): such a listing is not trusted.
constexpr qint64 CoarseTimeNs = qint64(3) * 1000000000;

} // namespace

QStringList FolderListings::listedAgain(const QString& folderPath)
{
    const FolderStamp stamp = folderStamp(folderPath);
    const auto known = m_listed.constFind(folderPath);
    if (stamp.changedNs >= 0 && known != m_listed.constEnd() && known->changedNs == stamp.changedNs
        && known->identity == stamp.identity && stamp.changedNs < known->listedNs - CoarseTimeNs)
        return known->entries;
    const qint64 listedAt = nowNs();
#ifndef Q_OS_WIN
    // Read again, the same names as before are not decoded again.
    QByteArray raw = rawEntryNames(folderPath);
    QStringList entries =
        known != m_listed.constEnd() && known->raw == raw ? known->entries : decodedEntryNames(raw, Temporaries::Leave);
#else
    QByteArray raw;
    QStringList entries = listFolderEntries(folderPath);
#endif
    if (stamp.changedNs >= 0)
        m_listed.insert(folderPath, {entries, std::move(raw), stamp.changedNs, stamp.identity, listedAt});
    else
        m_listed.remove(folderPath);
    return entries;
}

QStringList FolderListings::entries(const QString& folderPath)
{
    if (m_holds == 0) {
        m_held.clear();
        return listedAgain(folderPath);
    }
    const auto held = m_held.constFind(folderPath);
    if (held != m_held.constEnd())
        return *held;
    return *m_held.insert(folderPath, listFolderEntries(folderPath));
}

void FolderListings::keep(const QString& folderPath, const QStringList& entries)
{
    // Works without a hold too; the entry then waits for the next one and replaces an older
    // listing of the same folder.
    m_held.insert(folderPath, entries);
}

const QStringList& localDataFolders()
{
    static const QStringList folders = {QStringLiteral("\\soklan"), QStringLiteral("\\database"),
        QStringLiteral("\\nalogi"), QStringLiteral("\\zakazi")};
    return folders;
}

QStringList foldersOfSaves(const ProgramFolder& folder)
{
    QStringList folders = {folder.root(), folder.path(u"\\backup")};
    for (const QString& relative : localDataFolders())
        folders.append(folder.path(relative));
    return folders;
}

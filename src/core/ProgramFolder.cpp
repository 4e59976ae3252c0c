/*
 * Builds the paths of the program's local files and lists its folders, leaving out the temporary
 * files of our own saves unless asked for. ProgramFolder turns relative paths with backslashes
 * into full ones, and FolderListings keeps listings for as long as a hold lasts.
 */
#include "core/ProgramFolder.h"

#include "core/SafeWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#ifndef Q_OS_WIN
#include <dirent.h>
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

QStringList listEntries(const QString& folderPath, Temporaries temporaries)
{
    const auto wanted = [temporaries](
                            const QString& name) { return temporaries == Temporaries::Keep || !isOwnTemporaryName(name); };
#ifndef Q_OS_WIN
    // The names alone, straight from the directory: the iterator builds a file information
    // for each entry, which for the member folder's thousands of profiles cost more than
    // everything else of a refresh.
    if (DIR* dir = ::opendir(QFile::encodeName(folderPath).constData())) {
        QStringList names;
        // readdir is unsafe only on a stream shared between threads; this one is the call's own.
        while (const dirent* entry = ::readdir(dir)) { // NOLINT(concurrency-mt-unsafe)
            const char* name = entry->d_name;
            // Skips just "." and ".."; other names that begin with a dot are listed.
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            QString decoded = QFile::decodeName(name);
            if (wanted(decoded))
                names.append(std::move(decoded));
        }
        ::closedir(dir);
        return names;
    }
    // A folder that cannot be opened looks the same as an empty one.
    return {};
#else
    QStringList names;
    QDirIterator it(folderPath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (wanted(it.fileName()))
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

QStringList FolderListings::entries(const QString& folderPath)
{
    if (m_holds == 0) {
        // Outside a hold the folders may change, so listings stored by keep() are dropped as well.
        m_held.clear();
        return listFolderEntries(folderPath);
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

#pragma once

#include "core/FileReading.h"
#include "core/SafeWrite.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The intent file of a group of changes: written and synced before the first file is touched
// and removed once all are on the disk, so a journal found at start means a group cut short,
// which is then put back as it was.
namespace SaveJournal {

inline const QString FileName = QStringLiteral("~tevrin.journal");

// A group writes a few lines per file; anything near this is none of ours.
constexpr qint64 Bound = FileBounds::MiB;

QString pathIn(const QString& folder);

// Records the steps (their names relative to `folder`); failures name the group's first file.
void write(const QString& folder, const std::vector<FileGroup::Step>& steps);

// One recorded step, its names made paths in the journal's folder.
struct Entry {
    bool replace = true;
    QString target;
    QString staged;
    QString backup;
};

// The steps of a journal as this program writes it; nothing when the bytes are anything else
// (damaged, cut short, or naming a file that is not a plain one of the folder or of a data
// folder below it, or temporaries that are not ours).
std::optional<std::vector<Entry>> parse(const QByteArray& bytes, const QString& folder);

// A journal that was not followed, moved aside under a dated name ("~tevrin.journal.refused-
// 20270101-023000"): ours, so never listed, uploaded or swept.
bool isSetAsideName(QStringView fileName);

// Puts back what a journal in `folder` recorded, or sets a foreign one aside; true when no
// journal is left there.
bool rollBack(const QString& folder);

// Removes the journal and syncs its folder: 0 or the platform's error.
int remove(const QString& folder);

} // namespace SaveJournal

class FolderListings;

// A journal found at start and not followed: its folder and the name it now has beside it,
// empty when it could not be moved.
struct SetAsideJournal {
    QString folder;
    QString name;
};

// Run at start, before anything reads a file: groups cut short are put back, foreign journals
// set aside, then the temporary files that an interrupted save left in these folders are
// removed, and each folder's listing is kept in `listings` for the lists' first refresh.
// Returns the journals set aside, for the start to tell.
QList<SetAsideJournal> recoverInterruptedSaves(const QStringList& folders, FolderListings& listings);

// The same in two halves, for a start that reads its first files before it lists the folders.
struct InterruptedSaves {
    QList<SetAsideJournal> setAside;
    // A group still recorded needs its backups for the next try; a journal set aside has none.
    bool leftoversRemovable = true;
};
InterruptedSaves putBackInterruptedSaves(const QStringList& folders);
// The leftovers' sweep: lists every folder and keeps the listings for the next hold.
void removeSaveLeftovers(const QStringList& folders, FolderListings& listings);

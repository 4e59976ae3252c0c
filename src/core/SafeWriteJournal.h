#pragma once

#include "core/SafeWrite.h"

#include <QString>
#include <QStringList>

// The intent file of a group of changes: written and synced before the first file is touched
// and removed once all are on the disk, so a journal found at start means a group cut short,
// which is then put back as it was.
namespace SaveJournal {

inline const QString FileName = QStringLiteral("~tevrin.journal");

QString pathIn(const QString& folder);

// Records the steps (their names relative to `folder`); failures name the group's first file.
void write(const QString& folder, const std::vector<FileGroup::Step>& steps);

// Puts back what a journal in `folder` recorded; true when no journal is left there.
bool rollBack(const QString& folder);

// Removes the journal and syncs its folder: 0 or the platform's error.
int remove(const QString& folder);

} // namespace SaveJournal

class FolderListings;

// Run at start, before anything reads a file: groups cut short are put back, then the
// temporary files that an interrupted save left in these folders are removed, and each
// folder's listing is kept in `listings` for the lists' first refresh.
void recoverInterruptedSaves(const QStringList& folders, FolderListings& listings);

#pragma once

#include "core/Backups.h"

#include <QWidget>

class AppContext;
class ListBox;
class QPushButton;
class QSpinBox;

// One line of the window: a shared file (the catalogue's two files as one) and its versions,
// each the copies that are put back together, oldest first.
struct BackupEntry {
    QString title;       // "database\\tableKP.txt"
    QStringList targets; // the files a restore replaces
    QList<QList<BackupCopy>> versions;
};

// The kept copies as the window lists them.
QList<BackupEntry> backupEntries(const SharedFileBackups& backups);

// "Резервные копии": the kept copies of every shared file, with time and size, and the way
// back to one of them.
class BackupsWindow : public QWidget {
    Q_OBJECT
public:
    explicit BackupsWindow(AppContext& context, QWidget* parent = nullptr);

    // The settings tab's button: the window with a fresh list.
    void showFresh();
    void RestoreButtonClick();

    ListBox* BackupFiles;
    ListBox* BackupVersions;
    QPushButton* RestoreButton;
    QSpinBox* BackupsKept;

private:
    void fillFiles();
    void fillVersions();

    AppContext& m_context;
    QList<BackupEntry> m_entries;
};

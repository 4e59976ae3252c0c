#pragma once

#include "core/SafeWriteCalls.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A file arriving in pieces (a download): every piece goes straight into a temporary file
// beside the local one, each write checked; the local file is not touched until the whole
// file is in and synced. An incoming file that is dropped leaves nothing behind.
class IncomingFile : public QIODevice {
public:
    // "Cannot create file "%s". %s" when the temporary file cannot be made.
    static std::unique_ptr<IncomingFile> receive(const QString& target);
    ~IncomingFile() override;

    const QString& target() const { return m_target; }
    // Syncs and closes what arrived; the save failure otherwise. Returns the temporary file.
    QString finish();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    explicit IncomingFile(QString target);

    QString m_target;
    QString m_temporary;
    SafeWriteCalls::OpenFile m_file;
};

// The files one transfer received, and when they replace the local ones: each as soon as it
// is in, with one folder sync at the end (a folder download), or all together at the end,
// as one group (a download of files that belong together).
class ReceivedFiles {
public:
    explicit ReceivedFiles(bool together);
    ~ReceivedFiles();
    ReceivedFiles(const ReceivedFiles&) = delete;
    ReceivedFiles& operator=(const ReceivedFiles&) = delete;

    void add(std::unique_ptr<IncomingFile> file);
    // Replaces what is still waiting and brings the replacements to the disk.
    void land();

private:
    struct Waiting {
        QString target;
        QString temporary;
    };
    bool m_together;
    std::vector<Waiting> m_waiting;
    QStringList m_unsyncedFolders;
};

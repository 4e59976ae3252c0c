#pragma once

#include "core/SafeWriteCalls.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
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
    // With `syncLater`, where the platform allows, the sync is left to SafeWriteCalls::syncClosedFiles.
    QString finish(bool syncLater = false);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    explicit IncomingFile(QString target);

    QString m_target;
    QString m_temporary;
    SafeWriteCalls::OpenFile m_file;
};

// The files one transfer received, and how they replace the local ones at the end: all
// together as one group (files that belong together), or each whole on its own (a folder
// download): all brought to the disk in one step, then each put in place, then each folder
// synced once. Files not landed are thrown away with their temporaries.
class ReceivedFiles {
public:
    enum class Landing { AsOneGroup, EachWhole };

    explicit ReceivedFiles(Landing landing);
    ~ReceivedFiles();
    ReceivedFiles(const ReceivedFiles&) = delete;
    ReceivedFiles& operator=(const ReceivedFiles&) = delete;

    // Runs for every file just before it replaces the local one; a Failure stops the landing there.
    std::function<void(const QString& target)> beforeReplace;

    void add(std::unique_ptr<IncomingFile> file);
    // Replaces what is waiting and brings the replacements to the disk. Each whole: also what
    // arrived before a failure, so those files stay received.
    void land();
    Landing landing() const { return m_landing; }

private:
    void landEachWhole();

    struct Waiting {
        QString target;
        QString temporary;
        bool synced = true;
    };
    Landing m_landing;
    std::vector<Waiting> m_waiting;
};

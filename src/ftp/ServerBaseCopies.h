#pragma once

#include "core/ProgramFolder.h"
#include "ftp/FtpClient.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The server's bytes of each shared table as this copy last downloaded or uploaded them: what
// the next upload merges from when another copy replaced the table since. Kept in "\FTP-base"
// beside the program, one file per server and path, named by a hash so no server name or path
// can make a path; outside the shared folders, so never listed and never uploaded.
class ServerBaseCopies {
public:
    explicit ServerBaseCopies(ProgramFolder folder);

    struct Base {
        QString remotePath;
        ServerFileState state; // what the server said of the file when these bytes were its own
        QByteArray bytes;
    };

    // The most bytes a base of this server path may hold; nothing for a file that is no shared
    // table (a profile, a collection, an order), which keeps no base.
    static std::optional<qint64> boundFor(const QString& remotePath);

    // Keeps files that travelled together (the catalogue pair) as one. The old bases go first,
    // so after a failure none is left to pass for the new one; false then.
    bool store(const QString& server, const QList<Base>& bases);
    // The base when it exists and is whole: written by this program for this server and path,
    // every byte as stored.
    std::optional<Base> baseFor(const QString& server, const QString& remotePath);
    void forget(const QString& server, const QString& remotePath);

    QString folderPath() const;
    QString pathFor(const QString& server, const QString& remotePath) const;

private:
    // A group of two bases cut short by a crash is put back before any is read or written.
    void recoverOnce();

    ProgramFolder m_folder;
    bool m_recovered = false;
};

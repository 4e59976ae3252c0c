#pragma once

#include "core/ProgramFolder.h"
#include "ftp/FtpClient.h"
#include "ftp/ServerBaseCopies.h"
#include "ftp/ServerNameProbe.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// What this copy last saw of each server file it downloaded or uploaded ("MDTM" and "SIZE"),
// so an upload can tell that another copy replaced the file since. Kept in "\FTP-state.txt"
// beside the program, never shared; per server and login, by the file's path there.
class ServerFileMemory {
public:
    explicit ServerFileMemory(ProgramFolder folder);

    static QString serverKey(const QString& host, const QString& login);

    std::optional<ServerFileState> lastSeen(const QString& server, const QString& remotePath);
    // An unknown state is forgotten: the file changed and what it is now cannot be told.
    void remember(const QString& server, const QString& remotePath, const ServerFileState& state);
    // Its base copy goes with it.
    void forget(const QString& server, const QString& remotePath);

    // The server's bytes of a shared table as last moved, while they are those of the state
    // remembered for it; nothing otherwise.
    std::optional<QByteArray> base(const QString& server, const QString& remotePath);
    // A file just moved with the server's bytes of it; none when they could not be read back.
    struct MovedFile {
        QString remotePath;
        std::optional<QByteArray> bytes;
    };
    // Keeps the bytes of files just moved together (the catalogue pair as one) as their bases,
    // each of the state now remembered for it; when any lacks its bytes or its state, or they
    // cannot be written, none of them keeps a base. Never fails: the transfer itself went well.
    void keepBases(const QString& server, const QList<MovedFile>& moved);

    // Whether a server keeps Cyrillic names, once a probe has told it in this run; not kept on
    // disk, as the server's settings may change between runs.
    std::optional<NameKeeping> nameKeeping(const QString& server) const;
    void rememberNameKeeping(const QString& server, NameKeeping keeping);

    // Writes the file when something changed since it was read. A failure is thrown; the
    // states stay in memory for the next try.
    void save();

    QString path() const;

private:
    void load();
    static QString keyOf(const QString& server, const QString& remotePath);

    ProgramFolder m_folder;
    ServerBaseCopies m_bases;
    QHash<QString, ServerFileState> m_states;
    QHash<QString, NameKeeping> m_nameKeeping;
    bool m_loaded = false;
    bool m_changed = false;
};

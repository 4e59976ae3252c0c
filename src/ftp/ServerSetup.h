#pragma once

#include "ftp/FtpSequence.h"

#include <functional>

// Makes the server's folder tree where it is missing: "tevrin" in the login folder, then its
// four folders. Folders that exist are left alone.
class ServerSetup : public FtpSequence {
    Q_OBJECT
public:
    static const QString RootName;
    static const QStringList FolderNames;

    // `announceSuccess` runs while the connection is still open.
    ServerSetup(FtpClient& client, FtpLogin login, std::function<void()> announceSuccess, QObject* parent);

    void start() override;

private:
    void makeMissing(qsizetype index);
    void beforeClose() override;

    std::function<void()> m_announceSuccess;
    QStringList m_existing;
};

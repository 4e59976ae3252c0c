#pragma once

#include "core/IncomingFile.h"
#include "core/ProgramFolder.h"
#include "ftp/FtpSequence.h"
#include "ftp/TransferTable.h"

#include <QList>

#include <functional>
#include <map>
#include <memory>

class FtpConnectionPool;

// Runs one transfer plan: connect, change to its folder (a folder download then fetches the
// name list), move its files, close. A folder operation spreads its files over up to
// `connections` connections, each file whole on one of them and handed to whichever is free;
// every other operation keeps the one connection. Status texts go to `showStatus`.
class TransferRunner : public FtpSequence {
    Q_OBJECT
public:
    TransferRunner(FtpClient& client, FtpLogin login, ProgramFolder folder, TransferPlan plan, int connections,
                   std::function<void(const QString&)> showStatus, QObject* parent);
    ~TransferRunner() override;

    void start() override;

    // How many connections the server took, when it refused some; 0 when it refused none.
    int connectionsTaken() const;

private:
    void startFiles();
    void dispatch();
    void startFile(FtpClient& lane, qsizetype index);
    void download(FtpClient& lane, qsizetype index);
    void upload(FtpClient& lane, qsizetype index);
    void fileDone(FtpClient* lane);
    void fileFailed(FtpClient* lane, qsizetype index, const FtpResult& result);
    void noConnectionLeft();
    // The next step of one file on one connection; it runs only while the sequence is on.
    FtpClient::Done fileStep(FtpClient* lane, qsizetype index, std::function<void()> next);
    void finishFiles();
    void closeConnections() override;
    void afterFailure() override;
    void showSilence() override;

    ProgramFolder m_folder;
    TransferPlan m_plan;
    int m_connections;
    std::function<void(const QString&)> m_showStatus;
    FtpConnectionPool* m_pool = nullptr;
    QList<FtpClient*> m_idle;
    QList<qsizetype> m_pending; // the files not yet started, by index into m_plan.files
    int m_inFlight = 0;
    QString m_lostText;         // why the last connection went away
    std::map<const FtpClient*, std::unique_ptr<IncomingFile>> m_receiving;
    ReceivedFiles m_received;
    QStringList m_skippedNames; // listed names that cannot be files here, told once at the end
};

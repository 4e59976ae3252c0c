#pragma once

#include "core/IncomingFile.h"
#include "core/ProgramFolder.h"
#include "ftp/FtpSequence.h"
#include "ftp/TransferTable.h"

#include <functional>
#include <memory>

// Runs one transfer plan: connect, change to its folder, move its files one by one
// (a folder download first fetches the name list), close. Status texts go to `showStatus`.
class TransferRunner : public FtpSequence {
    Q_OBJECT
public:
    TransferRunner(FtpClient& client, FtpLogin login, ProgramFolder folder, TransferPlan plan,
                   std::function<void(const QString&)> showStatus, QObject* parent);
    ~TransferRunner() override;

    void start() override;

private:
    void transferNext();
    void download(const QString& name);
    void upload(const QString& name);
    void showSilence() override;

    ProgramFolder m_folder;
    TransferPlan m_plan;
    std::function<void(const QString&)> m_showStatus;
    qsizetype m_next = 0;
    std::unique_ptr<IncomingFile> m_receiving;
    ReceivedFiles m_received;
    QStringList m_skippedNames; // listed names that cannot be files here, told once at the end
};

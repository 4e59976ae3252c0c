#pragma once

#include "core/IncomingFile.h"
#include "core/ProgramFolder.h"
#include "ftp/FtpSequence.h"
#include "ftp/ServerFileMemory.h"
#include "ftp/TransferTable.h"

#include <functional>
#include <memory>
#include <optional>

// Runs one transfer plan: connect, change to its folder, move its files one by one
// (a folder download first fetches the name list), close. Status texts go to `showStatus`.
class TransferRunner : public FtpSequence {
    Q_OBJECT
public:
    TransferRunner(FtpClient& client, FtpLogin login, ProgramFolder folder, TransferPlan plan,
                   std::function<void(const QString&)> showStatus, QObject* parent);
    ~TransferRunner() override;

    void start() override;

    enum class Overwrite { Yes, YesToAll, No, NoToAll };
    // Asked when a file to upload changed on the server since this copy last saw it; `several`
    // when the answer may hold for the rest of the operation.
    using AskOverwrite = std::function<Overwrite(const QString& name, bool several)>;
    // Remembers what the server says of every file moved, and asks before an upload replaces
    // one that changed since. Without it files travel unchecked.
    void watchServerFiles(ServerFileMemory& memory, QString server, AskOverwrite ask);

private:
    void transferNext();
    void download(const QString& name);
    void upload(const QString& name);
    void send(const QString& name, const QByteArray& bytes);
    // Asks the server about each name in turn; `next` learns whether the upload may go on.
    void checkBeforeUpload(QStringList names, std::function<void(bool)> next);
    QStringList namesToCheck(const QString& name) const;
    QString remotePath(const QString& name) const;
    void remember(const QString& name, const ServerFileState& state);
    void showSilence() override;

    ProgramFolder m_folder;
    TransferPlan m_plan;
    std::function<void(const QString&)> m_showStatus;
    qsizetype m_next = 0;
    std::unique_ptr<IncomingFile> m_receiving;
    ReceivedFiles m_received;
    QStringList m_skippedNames; // listed names that cannot be files here, told once at the end

    ServerFileMemory* m_memory = nullptr;
    QString m_server;
    AskOverwrite m_ask;
    std::optional<bool> m_overwriteAll;       // "Да для всех" / "Нет для всех"
    ServerFileState m_arriving;               // what the server said of the file being downloaded
    std::optional<QHash<QString, ServerFileState>> m_folderStates; // a folder download's, when listed
    QList<QPair<QString, ServerFileState>> m_landing; // remembered once the files have landed
};

#pragma once

#include "core/IncomingFile.h"
#include "core/ProgramFolder.h"
#include "core/ServerNames.h"
#include "ftp/FtpSequence.h"
#include "ftp/ServerFileMemory.h"
#include "ftp/TransferTable.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class FtpConnectionPool;
class QBuffer;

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

    enum class Overwrite { Yes, YesToAll, No, NoToAll };
    // Asked when a file to upload changed on the server since this copy last saw it; `several`
    // when the answer may hold for the rest of the operation.
    using AskOverwrite = std::function<Overwrite(const QString& name, bool several)>;
    // Remembers what the server says of every file moved, and asks before an upload replaces
    // one that changed since. Without it files travel unchecked.
    void watchServerFiles(ServerFileMemory& memory, QString server, AskOverwrite ask);

    // A shared table changed on the server since its base: the server's copy is fetched and the
    // merge learns the base and the server's bytes of each of the table's files. It reads the
    // user's copy itself, and answers with the files to upload (already the local copy), or none.
    struct MergeRequest {
        QString localFolder;
        QStringList names;
        QList<QByteArray> base;
        QList<QByteArray> theirs;
    };
    struct MergeAnswer {
        // Ask: a copy could not be read as the table, so the user is asked as where no base is kept.
        enum class Outcome { Upload, Cancel, Ask };
        Outcome outcome = Outcome::Cancel;
        QList<QByteArray> files;
        QString status; // the label's text once the run is over
    };
    using MergeWithServer = std::function<MergeAnswer(const MergeRequest&)>;
    // Merges instead of asking wherever the table's base is kept; asks as before where it is not.
    void mergeChangedTables(MergeWithServer merge);
    // How many times the server's copy may change again while a merge is made.
    static constexpr int MostMerges = 3;

    // How many connections the server took, when it refused some; 0 when it refused none.
    int connectionsTaken() const;
    // What the label shows after a successful run, when not "свободен".
    QString finalStatus() const { return m_finalStatus; }

private:
    // A folder download's listing, sorted into the files to fetch and the names to skip.
    void takeListing(const QStringList& listed, NameKeeping keeping);
    // Opens the extra connections a folder operation's files can use.
    void openLanes();
    void startFiles();
    void dispatch();
    void startFile(FtpClient& lane, qsizetype index);
    void download(FtpClient& lane, qsizetype index);
    void upload(FtpClient& lane, qsizetype index);
    void send(FtpClient& lane, qsizetype index, const QByteArray& read);
    void askAfterUpload(FtpClient& lane, const QString& name, qint64 size);
    // The bases of every file of the upload, when each is kept.
    std::optional<QList<QByteArray>> basesToMerge() const;
    void mergeWithServer(FtpClient& lane, qsizetype index, const QList<QByteArray>& bases, int attempt,
        const std::function<void(bool)>& next);
    // The server's copies of the upload's files with what the server said of each, fetched in turn.
    using Fetched = std::function<void(const QList<QByteArray>&, const QList<ServerFileState>&)>;
    void fetchServerCopies(FtpClient& lane, qsizetype index, QList<QByteArray> copies, QList<ServerFileState> states,
        const Fetched& fetched);
    // Whether the server's files are still those fetched, asked right before the upload.
    void checkStillFetched(FtpClient& lane, qsizetype index, QList<ServerFileState> fetched,
        const std::function<void(bool)>& next);
    // Asks the server, on the lane that carries the file, about each name in turn; `next`
    // learns whether the upload may go on.
    void checkBeforeUpload(FtpClient& lane, qsizetype index, QStringList names, const std::function<void(bool)>& next);
    QStringList namesToCheck(qsizetype index) const;
    // Puts the question to the user once no other is open; `next` learns the answer.
    void askInTurn(const QString& name, std::function<void(bool)> next);
    QString remotePath(const QString& name) const;
    void remember(const QString& name, const ServerFileState& state);
    void rememberLanded();
    // A shared table's download or upload (one file, or the catalogue pair) keeps the server's
    // bytes as their base; a folder's files and a single profile, collection or order do not.
    bool keepsBases() const;
    void keepBases();
    void fileDone(FtpClient* lane);
    void fileFailed(FtpClient* lane, qsizetype index, const FtpResult& result);
    void noConnectionLeft();
    // The next step of one file on one connection; it runs only while the sequence is on.
    FtpClient::Done fileStep(FtpClient* lane, qsizetype index, std::function<void()> next);
    // The same, for a step that reads the server's answer.
    FtpClient::Done fileAnswer(FtpClient* lane, qsizetype index, std::function<void(const FtpResult&)> next);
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
    int m_unanswered = 0;       // questions after uploads still waiting for their answers
    bool m_started = false;     // the files are being handed out
    qsizetype m_shownFile = -1; // the last file whose status text was shown
    QString m_lostText;         // why the last connection went away
    std::map<const FtpClient*, std::unique_ptr<IncomingFile>> m_receiving;
    ReceivedFiles m_received;
    ServerNames m_listedNames; // a folder download's; those skipped are told once at the end

    ServerFileMemory* m_memory = nullptr;
    QString m_server;
    AskOverwrite m_ask;
    std::optional<bool> m_overwriteAll; // "Да для всех" / "Нет для всех"
    // What the server said of the file each connection is downloading.
    std::map<const FtpClient*, ServerFileState> m_arriving;
    // Questions waiting while another is open: one box at a time, however many connections.
    QList<std::pair<QString, std::function<void(bool)>>> m_questions;
    bool m_asking = false;
    std::optional<QHash<QString, ServerFileState>> m_folderStates; // a folder download's, when listed
    QList<QPair<QString, ServerFileState>> m_landing;              // remembered once the files have landed
    QHash<QString, QByteArray> m_sent;                             // an upload's bytes, by name, once stored
    MergeWithServer m_merge;
    QHash<QString, QByteArray> m_merged; // what a merge made of each file, sent in place of the one read
    std::unique_ptr<QBuffer> m_fetching; // the server copy being fetched for a merge
    QString m_finalStatus;
};

#include "ftp/TransferRunner.h"

#include "core/FileErrors.h"
#include "core/ServerNames.h"
#include "ftp/FtpConnectionPool.h"
#include "ftp/FtpReply.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cerrno>

namespace {

bool isFolderOperation(TransferKind kind)
{
    return kind == TransferKind::FolderDownload || kind == TransferKind::FolderUpload;
}

} // namespace

TransferRunner::TransferRunner(FtpClient& client, FtpLogin login, ProgramFolder folder, TransferPlan plan,
                               int connections, std::function<void(const QString&)> showStatus, QObject* parent)
    : FtpSequence(client, std::move(login), parent), m_folder(std::move(folder)), m_plan(std::move(plan)),
      m_connections(isFolderOperation(m_plan.kind) ? std::max(connections, 1) : 1),
      m_showStatus(std::move(showStatus)),
      // The catalogue pair lands as one; a folder's files each whole.
      m_received(m_plan.kind == TransferKind::Download ? ReceivedFiles::Landing::AsOneGroup
                                                       : ReceivedFiles::Landing::EachWhole)
{
}

// An unfinished download is dropped here, so the old local copy stays whole.
TransferRunner::~TransferRunner() = default;

void TransferRunner::start()
{
    m_showStatus(FtpStatus::Connecting);
    connectThen([this] {
        m_client.changeFolder(m_plan.serverFolder, then([this](const FtpResult&) {
            if (m_plan.kind != TransferKind::FolderDownload)
                return startFiles();
            m_client.listNames(then([this](const FtpResult& listing) {
                const ServerNames names = sortServerNames(listing.names);
                m_skippedNames = names.skipped;
                for (qsizetype i = 0; i < names.files.size(); ++i)
                    m_plan.files.append({names.files[i], FtpStatus::downloadingOf(i + 1, names.files.size())});
                startFiles();
            }));
        }));
    });
}

void TransferRunner::startFiles()
{
    for (qsizetype i = 0; i < m_plan.files.size(); ++i)
        m_pending.append(i);
    m_pool = new FtpConnectionPool(m_client, m_login, m_plan.serverFolder, this);
    connect(m_pool, &FtpConnectionPool::ready, this, [this](FtpClient* lane) {
        if (isOver())
            return;
        m_idle.append(lane);
        dispatch();
    });
    connect(m_pool, &FtpConnectionPool::refusedOne, this, [this] {
        if (!isOver() && m_inFlight == 0 && m_idle.isEmpty() && !m_pending.isEmpty() && !m_pool->othersLeft(nullptr))
            noConnectionLeft();
    });
    // Extra connections only where they can carry a file of their own.
    const qsizetype extra = std::min<qsizetype>(m_connections, m_plan.files.size()) - 1;
    if (extra > 0)
        m_pool->openMore(int(extra));
    m_idle.append(&m_client);
    dispatch();
}

void TransferRunner::dispatch()
{
    while (!isOver() && !m_idle.isEmpty() && !m_pending.isEmpty()) {
        FtpClient* lane = m_idle.takeFirst();
        const qsizetype index = m_pending.takeFirst();
        ++m_inFlight;
        runStep([&] { startFile(*lane, index); });
    }
    if (!isOver() && m_pending.isEmpty() && m_inFlight == 0)
        finishFiles();
}

void TransferRunner::startFile(FtpClient& lane, qsizetype index)
{
    const TransferFile& file = m_plan.files[index];
    if (!file.statusText.isEmpty())
        m_showStatus(file.statusText);
    if (!m_plan.nameError.isEmpty())
        return fail(m_plan.nameError);
    switch (m_plan.kind) {
    case TransferKind::Download:
    case TransferKind::FolderDownload:
        return download(lane, index);
    case TransferKind::Upload:
    case TransferKind::FolderUpload:
        return upload(lane, index);
    case TransferKind::Delete:
        return lane.deleteFile(file.name, fileStep(&lane, index, [this, &lane] { fileDone(&lane); }));
    }
}

void TransferRunner::download(FtpClient& lane, qsizetype index)
{
    const QString& name = m_plan.files[index].name;
    const std::optional<QString> path = m_folder.fileIn(m_plan.localFolder, name);
    if (!path)
        return fail(QStringLiteral("Сервер FTP прислал имя «%1», которое не может быть именем файла в папке "
                                   "программы; загрузка остановлена.")
                        .arg(shownServerText(name)));
    const QFileInfo existing(*path);
    if (existing.exists() && (!existing.isFile() || !existing.isWritable()))
        throw cannotCreateFile(*path, existing.isDir() ? folderInPlaceError() : accessDeniedError());
    std::unique_ptr<IncomingFile>& receiving = m_receiving[&lane];
    receiving = IncomingFile::receive(*path);
    lane.download(name, receiving.get(), fileStep(&lane, index, [this, &lane] {
                      m_received.add(std::move(m_receiving[&lane]));
                      m_receiving.erase(&lane);
                      fileDone(&lane);
                  }));
}

void TransferRunner::upload(FtpClient& lane, qsizetype index)
{
    const QString& name = m_plan.files[index].name;
    const std::optional<QString> path = m_folder.fileIn(m_plan.localFolder, name);
    if (!path)
        throw cannotOpenFile(m_folder.path(m_plan.localFolder) + u'/' + name, invalidNameError());
    // The file is read whole before anything is sent, so a missing one sends nothing.
    QFile file(*path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int error = lastSystemError();
        throw cannotOpenFile(*path, error ? error : ENOENT);
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // A check of the server's copy before it is replaced belongs here, on this connection.
    lane.upload(name, bytes, fileStep(&lane, index, [this, &lane] { fileDone(&lane); }));
}

FtpClient::Done TransferRunner::fileStep(FtpClient* lane, qsizetype index, std::function<void()> next)
{
    return [self = QPointer<TransferRunner>(this), lane, index, next = std::move(next)](const FtpResult& result) {
        if (!self || self->isOver())
            return;
        if (!result.ok)
            return self->fileFailed(lane, index, result);
        self->runStep(next);
    };
}

void TransferRunner::fileDone(FtpClient* lane)
{
    --m_inFlight;
    m_idle.append(lane);
    dispatch();
}

// A connection the server dropped, while another can go on: its file goes to the next free one.
void TransferRunner::fileFailed(FtpClient* lane, qsizetype index, const FtpResult& result)
{
    if (result.lost && !result.silence && m_pool->othersLeft(lane)) {
        --m_inFlight;
        m_receiving.erase(lane);
        m_pool->drop(lane);
        m_pending.prepend(index);
        m_lostText = result.error;
        return dispatch();
    }
    if (result.silence)
        showSilence();
    fail(result.error);
}

void TransferRunner::noConnectionLeft()
{
    fail(m_lostText.isEmpty() ? QStringLiteral("Сервер FTP разорвал соединение.") : m_lostText);
}

void TransferRunner::finishFiles()
{
    m_received.land();
    m_skippedNames.isEmpty() ? complete() : fail(shownServerText(skippedNamesText(m_skippedNames)));
}

int TransferRunner::connectionsTaken() const
{
    return m_pool && m_pool->refused() > 0 ? m_pool->opened() : 0;
}

void TransferRunner::closeConnections()
{
    if (m_pool)
        m_pool->closeAll();
    else
        m_client.close();
}

// The files that arrived whole before a failure or a cancel are kept; the rest stay old.
void TransferRunner::afterFailure()
{
    m_receiving.clear();
    if (m_received.landing() != ReceivedFiles::Landing::EachWhole)
        return;
    try {
        m_received.land();
    } catch (const Failure&) {
        // Those files stay as they were; the failure already on its way is the one to tell.
    }
}

void TransferRunner::showSilence()
{
    m_showStatus(FtpStatus::NoAnswer);
}

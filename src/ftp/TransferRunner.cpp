#include "ftp/TransferRunner.h"

#include "core/FileErrors.h"
#include "core/FileReading.h"
#include "core/ServerNames.h"
#include "ftp/FtpConnectionPool.h"
#include "ftp/FtpReply.h"

#include <QFile>
#include <QBuffer>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cerrno>

namespace {

QString incompleteFileText(const QString& name, qint64 serverSize, qint64 received)
{
    return cutShortFileText(name, serverSize, received,
        QStringLiteral("Файл на компьютере не изменён; загрузите его ещё раз."));
}

bool isFolderOperation(TransferKind kind)
{
    return kind == TransferKind::FolderDownload || kind == TransferKind::FolderUpload;
}

} // namespace

TransferRunner::TransferRunner(FtpClient& client, FtpLogin login, ProgramFolder folder, TransferPlan plan, int connections,
    std::function<void(const QString&)> showStatus, QObject* parent)
    : FtpSequence(client, std::move(login), parent), m_folder(std::move(folder)), m_plan(std::move(plan)),
      m_connections(isFolderOperation(m_plan.kind) ? std::max(connections, 1) : 1), m_showStatus(std::move(showStatus)),
      // The catalogue pair lands as one; a folder's files each whole.
      m_received(
          m_plan.kind == TransferKind::Download ? ReceivedFiles::Landing::AsOneGroup : ReceivedFiles::Landing::EachWhole)
{}

// An unfinished download is dropped here, so the old local copy stays whole.
TransferRunner::~TransferRunner() = default;

void TransferRunner::watchServerFiles(ServerFileMemory& memory, QString server, AskOverwrite ask)
{
    m_memory = &memory;
    m_server = std::move(server);
    m_ask = std::move(ask);
}

QString TransferRunner::remotePath(const QString& name) const
{
    return m_plan.serverFolder + u'/' + name;
}

void TransferRunner::remember(const QString& name, const ServerFileState& state)
{
    if (m_memory)
        m_memory->remember(m_server, remotePath(name), state);
}

// Downloads are remembered once their files have landed, never before.
void TransferRunner::rememberLanded()
{
    for (const auto& [name, state] : std::as_const(m_landing))
        remember(name, state);
    m_landing.clear();
}

bool TransferRunner::keepsBases() const
{
    if (!m_memory || (m_plan.kind != TransferKind::Download && m_plan.kind != TransferKind::Upload))
        return false;
    return std::all_of(m_plan.files.cbegin(), m_plan.files.cend(),
        [this](const TransferFile& file) { return ServerBaseCopies::boundFor(remotePath(file.name)).has_value(); });
}

// Downloads read back what landed: the local files now hold exactly the bytes received.
void TransferRunner::keepBases()
{
    if (!keepsBases())
        return;
    QList<ServerFileMemory::MovedFile> moved;
    for (const TransferFile& file : std::as_const(m_plan.files)) {
        ServerFileMemory::MovedFile one{remotePath(file.name), std::nullopt};
        if (m_plan.kind == TransferKind::Upload) {
            const auto sent = m_sent.constFind(file.name);
            if (sent == m_sent.constEnd())
                return; // not sent (the user kept the server's copy): the old base still holds
            one.bytes = *sent;
        } else if (const std::optional<QString> path = m_folder.fileIn(m_plan.localFolder, file.name)) {
            try {
                one.bytes = readWholeFile(*path, OpenErrors::Stream, *ServerBaseCopies::boundFor(one.remotePath));
            } catch (const Failure&) {
                // kept without a base
            }
        }
        moved.append(std::move(one));
    }
    m_memory->keepBases(m_server, moved);
}

void TransferRunner::start()
{
    m_showStatus(FtpStatus::Connecting);
    connectThen([this] {
        if (m_client.isProtected())
            m_showStatus(FtpStatus::Protected);
        m_client.changeFolder(m_plan.serverFolder, then([this](const FtpResult&) {
            if (m_plan.kind != TransferKind::FolderDownload)
                return startFiles();
            m_client.listNames(then([this](const FtpResult& listing) {
                if (!ServerNameProbe::isWorthProbing(listing.names))
                    return takeListing(listing.names, NameKeeping::Unknown);
                if (const std::optional<NameKeeping> known = m_memory ? m_memory->nameKeeping(m_server) : std::nullopt)
                    return takeListing(listing.names, *known);
                probeNameKeeping(m_plan.serverFolder, [this, listed = listing.names](NameKeeping keeping) {
                    if (m_memory)
                        m_memory->rememberNameKeeping(m_server, keeping);
                    takeListing(listed, keeping);
                });
            }));
        }));
    });
}

void TransferRunner::takeListing(const QStringList& listed, NameKeeping keeping)
{
    const ServerNames names = sortServerNames(listed, keeping == NameKeeping::Changed);
    m_listedNames = names;
    for (qsizetype i = 0; i < names.files.size(); ++i)
        m_plan.files.append({names.files[i], FtpStatus::downloadingOf(i + 1, names.files.size())});
    // The other connections log in while the first one lists the facts.
    openLanes();
    if (!m_memory)
        return startFiles();
    // One listing with every file's time and size spares a question per file.
    m_client.listFileStates(then([this](const FtpResult& facts) {
        m_folderStates = facts.folderStates;
        startFiles();
    }));
}

void TransferRunner::openLanes()
{
    if (m_pool)
        return;
    m_pool = new FtpConnectionPool(m_client, m_login, m_plan.serverFolder, this);
    connect(m_pool, &FtpConnectionPool::ready, this, [this](FtpClient* lane) {
        if (isOver())
            return;
        m_idle.append(lane);
        if (m_started)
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
}

void TransferRunner::startFiles()
{
    openLanes();
    for (qsizetype i = 0; i < m_plan.files.size(); ++i)
        m_pending.append(i);
    m_started = true;
    m_idle.prepend(&m_client);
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
    if (!isOver() && m_pending.isEmpty() && m_inFlight == 0 && m_unanswered == 0)
        finishFiles();
}

void TransferRunner::startFile(FtpClient& lane, qsizetype index)
{
    const TransferFile& file = m_plan.files[index];
    // A file taken again after its connection was lost is not counted again.
    if (!file.statusText.isEmpty() && index > m_shownFile) {
        m_shownFile = index;
        m_showStatus(file.statusText);
    }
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
        return lane.deleteFile(file.name, fileStep(&lane, index, [this, &lane, name = file.name] {
            if (m_memory)
                m_memory->forget(m_server, remotePath(name));
            fileDone(&lane);
        }));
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
    const auto retrieve = [this, &lane, index, name] {
        lane.download(name, m_receiving[&lane].get(), fileStep(&lane, index, [this, &lane, name] {
            ServerFileState arrived = m_arriving[&lane];
            const qint64 received = m_receiving[&lane]->pos();
            // Image type: as many bytes as the server's copy, or the transfer was cut or padded.
            if (arrived.size >= 0 && arrived.size != received)
                return fail(incompleteFileText(name, arrived.size, received));
            if (arrived.size < 0)
                arrived.size = arrived.modified.isEmpty() ? -1 : received;
            m_received.add(std::move(m_receiving[&lane]));
            m_receiving.erase(&lane);
            m_arriving.erase(&lane);
            m_landing.append({name, arrived});
            fileDone(&lane);
        }));
    };
    m_arriving[&lane] = {};
    if (!m_memory)
        return retrieve();
    if (m_folderStates) {
        m_arriving[&lane] = m_folderStates->value(name);
        return retrieve();
    }
    // Asked before the file, so a copy uploaded meanwhile is never taken for the one received;
    // the file need not wait for the answer, which comes first. Without one the file fails too.
    lane.askModified(name, [self = QPointer<TransferRunner>(this), lane = &lane](const FtpResult& asked) {
        if (self && !self->isOver() && asked.ok)
            self->m_arriving[lane].modified = asked.fileState.modified;
    });
    lane.askSize(name, [self = QPointer<TransferRunner>(this), lane = &lane](const FtpResult& asked) {
        if (self && !self->isOver() && asked.ok)
            self->m_arriving[lane].size = asked.fileState.size;
    });
    retrieve();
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
    checkBeforeUpload(lane, index, namesToCheck(index), [this, &lane, index, bytes](bool go) {
        if (go)
            return send(lane, index, bytes);
        // The pair travels whole or not at all.
        if (m_plan.kind == TransferKind::Upload)
            m_pending.clear();
        fileDone(&lane);
    });
}

// The catalogue's two files are checked together before the first is sent.
QStringList TransferRunner::namesToCheck(qsizetype index) const
{
    if (!m_memory)
        return {};
    if (m_plan.kind == TransferKind::Upload && m_plan.files.size() > 1) {
        if (index > 0)
            return {};
        QStringList names;
        for (const TransferFile& file : m_plan.files)
            names.append(file.name);
        return names;
    }
    return {m_plan.files[index].name};
}

void TransferRunner::checkBeforeUpload(FtpClient& lane, qsizetype index, QStringList names,
    const std::function<void(bool)>& next)
{
    // A file this copy never saw cannot have changed since; the server is not asked.
    while (!names.isEmpty() && !m_memory->lastSeen(m_server, remotePath(names.front())))
        names.removeFirst();
    if (names.isEmpty())
        return next(true);
    const QString name = names.takeFirst();
    const ServerFileState seen = *m_memory->lastSeen(m_server, remotePath(name));
    const auto decide = [this, &lane, index, name, names, next](bool changed) {
        if (!changed)
            return checkBeforeUpload(lane, index, names, next);
        if (std::optional<QList<QByteArray>> bases = basesToMerge())
            return mergeWithServer(lane, index, *bases, 1, next);
        askInTurn(name, next);
    };
    // Another time says enough; the size only matters for a change within the same second.
    lane.askModified(name, fileAnswer(&lane, index, [this, &lane, index, name, seen, decide](const FtpResult& modified) {
        if (modified.fileState.modified.isEmpty() || modified.fileState.modified != seen.modified)
            return decide(!modified.fileState.modified.isEmpty());
        lane.askSize(name, fileAnswer(&lane, index, [seen, decide](const FtpResult& size) {
            decide(size.fileState.size >= 0 && size.fileState.size != seen.size);
        }));
    }));
}

void TransferRunner::askInTurn(const QString& name, std::function<void(bool)> next)
{
    m_questions.append({name, std::move(next)});
    if (m_asking)
        return; // the open box's loop answers this one after it
    m_asking = true;
    const QPointer<TransferRunner> self(this);
    while (!m_questions.isEmpty()) {
        const auto [asked, answered] = m_questions.takeFirst();
        if (m_overwriteAll) {
            answered(*m_overwriteAll);
            continue;
        }
        const Overwrite answer = m_ask ? m_ask(asked, m_plan.kind == TransferKind::FolderUpload) : Overwrite::No;
        // The box runs the event loop: a cancel meanwhile ends the operation.
        if (!self || isOver())
            return;
        if (answer == Overwrite::YesToAll || answer == Overwrite::NoToAll)
            m_overwriteAll = answer == Overwrite::YesToAll;
        answered(answer == Overwrite::Yes || answer == Overwrite::YesToAll);
        if (!self || isOver())
            return;
    }
    m_asking = false;
}

void TransferRunner::send(FtpClient& lane, qsizetype index, const QByteArray& read)
{
    const QString name = m_plan.files[index].name;
    const QByteArray bytes = m_merged.value(name, read);
    lane.upload(name, bytes, fileStep(&lane, index, [this, &lane, name, bytes] {
        if (m_memory)
            askAfterUpload(lane, name, bytes.size());
        if (keepsBases())
            m_sent.insert(name, bytes);
        fileDone(&lane);
    }));
}

// Sent in image type, the server's copy has exactly these bytes: only its time is asked. The
// connection's next file goes along with the question instead of waiting for its answer.
void TransferRunner::askAfterUpload(FtpClient& lane, const QString& name, qint64 size)
{
    ++m_unanswered;
    lane.askModified(name, [self = QPointer<TransferRunner>(this), name, size](const FtpResult& asked) {
        if (!self || self->isOver())
            return;
        --self->m_unanswered;
        // Unknown when the connection went first: the file is not taken for one this copy saw.
        const QString modified = asked.ok ? asked.fileState.modified : QString();
        self->remember(name, {modified, modified.isEmpty() ? -1 : size});
        self->dispatch();
    });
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

FtpClient::Done TransferRunner::fileAnswer(FtpClient* lane, qsizetype index, std::function<void(const FtpResult&)> next)
{
    return [self = QPointer<TransferRunner>(this), lane, index, next = std::move(next)](const FtpResult& result) {
        if (!self || self->isOver())
            return;
        if (!result.ok)
            return self->fileFailed(lane, index, result);
        self->runStep([&] { next(result); });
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
        m_arriving.erase(lane);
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
    rememberLanded();
    keepBases();
    // Every file that could be fetched is in: the lists show them, and the rest are named.
    complete(m_listedNames.skipped.isEmpty() ? QString() : shownServerText(skippedNamesText(m_listedNames)));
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
        rememberLanded();
    } catch (const Failure&) {
        // Those files stay as they were; the failure already on its way is the one to tell.
    }
}

void TransferRunner::showSilence()
{
    m_showStatus(FtpStatus::NoAnswer);
}

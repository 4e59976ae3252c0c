#include "ftp/TransferRunner.h"

#include "core/FileErrors.h"
#include "core/ServerNames.h"
#include "ftp/FtpReply.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

TransferRunner::TransferRunner(FtpClient& client, FtpLogin login, ProgramFolder folder, TransferPlan plan,
                               std::function<void(const QString&)> showStatus, QObject* parent)
    : FtpSequence(client, std::move(login), parent), m_folder(std::move(folder)), m_plan(std::move(plan)),
      m_showStatus(std::move(showStatus)),
      m_received(m_plan.kind == TransferKind::Download) // so the catalogue pair lands as one
{
}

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

void TransferRunner::start()
{
    m_showStatus(FtpStatus::Connecting);
    connectThen([this] {
        m_client.changeFolder(m_plan.serverFolder, then([this](const FtpResult&) {
            if (m_plan.kind != TransferKind::FolderDownload)
                return transferNext();
            m_client.listNames(then([this](const FtpResult& listing) {
                const ServerNames names = sortServerNames(listing.names);
                m_skippedNames = names.skipped;
                for (qsizetype i = 0; i < names.files.size(); ++i)
                    m_plan.files.append({names.files[i], FtpStatus::downloadingOf(i + 1, names.files.size())});
                if (!m_memory)
                    return transferNext();
                // One listing with every file's time and size spares a question per file.
                m_client.listFileStates(then([this](const FtpResult& facts) {
                    m_folderStates = facts.folderStates;
                    transferNext();
                }));
            }));
        }));
    });
}

void TransferRunner::transferNext()
{
    if (m_next == m_plan.files.size()) {
        m_received.land();
        for (const auto& [name, state] : std::as_const(m_landing))
            remember(name, state);
        return m_skippedNames.isEmpty() ? complete() : fail(shownServerText(skippedNamesText(m_skippedNames)));
    }
    const TransferFile& file = m_plan.files[m_next++];
    if (!file.statusText.isEmpty())
        m_showStatus(file.statusText);
    if (!m_plan.nameError.isEmpty())
        return fail(m_plan.nameError);
    switch (m_plan.kind) {
    case TransferKind::Download:
    case TransferKind::FolderDownload:
        return download(file.name);
    case TransferKind::Upload:
    case TransferKind::FolderUpload:
        return upload(file.name);
    case TransferKind::Delete:
        return m_client.deleteFile(file.name, then([this, name = file.name](const FtpResult&) {
            if (m_memory)
                m_memory->forget(m_server, remotePath(name));
            transferNext();
        }));
    }
}

void TransferRunner::download(const QString& name)
{
    const std::optional<QString> path = m_folder.fileIn(m_plan.localFolder, name);
    if (!path)
        return fail(QStringLiteral("Сервер FTP прислал имя «%1», которое не может быть именем файла в папке "
                                   "программы; загрузка остановлена.")
                        .arg(shownServerText(name)));
    const QFileInfo existing(*path);
    if (existing.exists() && (!existing.isFile() || !existing.isWritable()))
        throw cannotCreateFile(*path, existing.isDir() ? EISDIR : EACCES);
    m_receiving = IncomingFile::receive(*path);
    const auto retrieve = [this, name] {
        m_client.download(name, m_receiving.get(), then([this, name](const FtpResult&) {
            if (!m_folderStates)
                m_arriving.size = m_arriving.modified.isEmpty() ? -1 : m_receiving->pos(); // image type: as many bytes
            m_received.add(std::move(m_receiving));
            // Files that land together are remembered once they have.
            if (m_plan.kind == TransferKind::FolderDownload)
                remember(name, m_arriving);
            else
                m_landing.append({name, m_arriving});
            transferNext();
        }));
    };
    m_arriving = {};
    if (!m_memory)
        return retrieve();
    if (m_folderStates) {
        m_arriving = m_folderStates->value(name);
        return retrieve();
    }
    // Asked before the file, so a copy uploaded meanwhile is never taken for the one received.
    m_client.askModified(name, then([this, retrieve](const FtpResult& asked) {
        m_arriving.modified = asked.fileState.modified;
        retrieve();
    }));
}

void TransferRunner::upload(const QString& name)
{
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
    checkBeforeUpload(namesToCheck(name), [this, name, bytes](bool go) {
        if (go)
            return send(name, bytes);
        // The pair travels whole or not at all.
        if (m_plan.kind == TransferKind::Upload)
            m_next = m_plan.files.size();
        transferNext();
    });
}

// The catalogue's two files are checked together before the first is sent.
QStringList TransferRunner::namesToCheck(const QString& name) const
{
    if (!m_memory)
        return {};
    if (m_plan.kind == TransferKind::Upload && m_plan.files.size() > 1) {
        if (m_next > 1)
            return {};
        QStringList names;
        for (const TransferFile& file : m_plan.files)
            names.append(file.name);
        return names;
    }
    return {name};
}

void TransferRunner::checkBeforeUpload(QStringList names, std::function<void(bool)> next)
{
    // A file this copy never saw cannot have changed since; the server is not asked.
    while (!names.isEmpty() && !m_memory->lastSeen(m_server, remotePath(names.front())))
        names.removeFirst();
    if (names.isEmpty())
        return next(true);
    const QString name = names.takeFirst();
    const ServerFileState seen = *m_memory->lastSeen(m_server, remotePath(name));
    const auto decide = [this, name, names, next](bool changed) {
        if (!changed)
            return checkBeforeUpload(names, next);
        if (m_overwriteAll)
            return next(*m_overwriteAll);
        const Overwrite answer = m_ask ? m_ask(name, m_plan.kind == TransferKind::FolderUpload) : Overwrite::No;
        if (answer == Overwrite::YesToAll || answer == Overwrite::NoToAll)
            m_overwriteAll = answer == Overwrite::YesToAll;
        next(answer == Overwrite::Yes || answer == Overwrite::YesToAll);
    };
    // Another time says enough; the size only matters for a change within the same second.
    m_client.askModified(name, then([this, name, seen, decide](const FtpResult& modified) {
        if (modified.fileState.modified.isEmpty() || modified.fileState.modified != seen.modified)
            return decide(!modified.fileState.modified.isEmpty());
        m_client.askSize(name, then([seen, decide](const FtpResult& size) {
            decide(size.fileState.size >= 0 && size.fileState.size != seen.size);
        }));
    }));
}

void TransferRunner::send(const QString& name, const QByteArray& bytes)
{
    m_client.upload(name, bytes, then([this, name, size = bytes.size()](const FtpResult&) {
        if (!m_memory)
            return transferNext();
        // Sent in image type, the server's copy has exactly these bytes: only its time is asked.
        m_client.askModified(name, then([this, name, size](const FtpResult& asked) {
            remember(name, {asked.fileState.modified, asked.fileState.modified.isEmpty() ? -1 : size});
            transferNext();
        }));
    }));
}

void TransferRunner::showSilence()
{
    m_showStatus(FtpStatus::NoAnswer);
}

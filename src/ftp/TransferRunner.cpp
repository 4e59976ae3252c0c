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
                transferNext();
            }));
        }));
    });
}

void TransferRunner::transferNext()
{
    if (m_next == m_plan.files.size()) {
        m_received.land();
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
        return m_client.deleteFile(file.name, then([this](const FtpResult&) { transferNext(); }));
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
        throw cannotCreateFile(*path, existing.isDir() ? folderInPlaceError() : accessDeniedError());
    m_receiving = IncomingFile::receive(*path);
    m_client.download(name, m_receiving.get(), then([this](const FtpResult&) {
        m_received.add(std::move(m_receiving));
        transferNext();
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
    m_client.upload(name, bytes, then([this](const FtpResult&) { transferNext(); }));
}

void TransferRunner::showSilence()
{
    m_showStatus(FtpStatus::NoAnswer);
}

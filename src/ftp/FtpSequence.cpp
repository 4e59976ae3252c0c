/*
 * Runs the steps of an FTP exchange one after another and ends it with a single finished() signal.
 * The callbacks made by then() and thenEvenIfRefused() check that the sequence still exists and is
 * not over, then run the next step through runStep(), which turns a thrown Failure into fail().
 * complete() and fail() share m_over: whichever sets it first closes the connections and emits,
 * and callbacks that come later do nothing.
 */
#include "ftp/FtpSequence.h"

#include "core/Failure.h"

#include <QPointer>

FtpSequence::FtpSequence(FtpClient& client, FtpLogin login, QObject* parent)
    : QObject(parent), m_client(client), m_login(std::move(login))
{}

FtpClient::Done FtpSequence::then(std::function<void(const FtpResult&)> next)
{
    // The client may hold this callback longer than the sequence lives; the QPointer turns null on
    // deletion, so it must be tested before m_over is read.
    return [self = QPointer<FtpSequence>(this), next = std::move(next)](const FtpResult& result) {
        if (!self || self->m_over)
            return;
        if (!result.ok) {
            if (result.silence)
                self->showSilence();
            return self->fail(result.error);
        }
        self->runStep([&] { next(result); });
    };
}

void FtpSequence::runStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Failure& failure) {
        fail(failure.message());
    }
}

void FtpSequence::connectThen(std::function<void()> next)
{
    m_client.connectAndLogin(m_login, then([next = std::move(next)](const FtpResult&) { next(); }));
}

FtpClient::Done FtpSequence::thenEvenIfRefused(std::function<void(const FtpResult&)> next)
{
    return [self = QPointer<FtpSequence>(this), next = std::move(next)](const FtpResult& result) {
        if (!self || self->m_over)
            return;
        // A refusal is a result that is not ok but neither lost nor silent; it falls through to
        // `next`, which has to look at result.ok itself.
        if (!result.ok && (result.lost || result.silence)) {
            if (result.silence)
                self->showSilence();
            return self->fail(result.error);
        }
        self->runStep([&] { next(result); });
    };
}

void FtpSequence::probeNameKeeping(const QString& folderAfter, const std::function<void(NameKeeping)>& next)
{
    // Each way out of the probe ends here. The inner callbacks hold copies of `finish`, since they
    // may run after this function has returned.
    const auto finish = [this, folderAfter, next](NameKeeping keeping) {
        if (folderAfter == ServerNameProbe::Folder)
            return next(keeping);
        m_client.changeFolder(folderAfter, then([next, keeping](const FtpResult&) { next(keeping); }));
    };
    const auto probe = [this, finish] {
        m_client.upload(ServerNameProbe::FileName, QByteArrayLiteral("tevrin"),
            thenEvenIfRefused([this, finish](const FtpResult& stored) {
                // A server that will not take the file cannot be asked; nothing is concluded.
                if (!stored.ok)
                    return finish(NameKeeping::Unknown);
                // The deletion is requested even when the listing was refused, so the probe file
                // is not left behind on purpose; a refused deletion does not change the answer.
                m_client.listNames(thenEvenIfRefused([this, finish](const FtpResult& listed) {
                    const NameKeeping keeping =
                        listed.ok ? ServerNameProbe::keepingIn(listed.names) : NameKeeping::Unknown;
                    // The same bytes name the same file on the server, however it stored them.
                    m_client.deleteFile(ServerNameProbe::FileName,
                        thenEvenIfRefused([finish, keeping](const FtpResult&) { finish(keeping); }));
                }));
            }));
    };
    if (folderAfter == ServerNameProbe::Folder)
        return probe();
    m_client.changeFolder(ServerNameProbe::Folder, then([probe](const FtpResult&) { probe(); }));
}

void FtpSequence::complete(const QString& notice)
{
    if (m_over)
        return;
    runStep([this] { beforeClose(); });
    // beforeClose() may have ended the sequence through fail(); without this second test
    // finished() would be emitted twice.
    if (m_over)
        return;
    m_over = true;
    closeConnections();
    emit finished(true, notice);
}

void FtpSequence::fail(const QString& message)
{
    if (m_over)
        return;
    // Set before closing, so a callback the closing sets off finds the sequence over and cannot
    // start another step.
    m_over = true;
    closeConnections();
    afterFailure();
    emit finished(false, message);
}

void FtpSequence::cancel()
{
    if (m_over)
        return;
    // Set before fail(), so afterFailure() and the receivers of finished() already see
    // wasCancelled() as true.
    m_cancelled = true;
    fail(QStringLiteral("Операция FTP отменена."));
}

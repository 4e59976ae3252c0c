/*
 * Carries one server exchange from login to its end. Steps are callbacks wrapped by then(), which
 * drops late results and turns refusals and thrown Failures into fail(). complete(), fail() and
 * cancel() check m_over first, so only the earliest ending takes effect.
 */
#include "ftp/FtpSequence.h"

#include "core/Failure.h"

#include <QPointer>

FtpSequence::FtpSequence(FtpClient& client, FtpLogin login, QObject* parent)
    : QObject(parent), m_client(client), m_login(std::move(login))
{}

FtpClient::Done FtpSequence::then(std::function<void(const FtpResult&)> next)
{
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

void FtpSequence::complete()
{
    if (m_over)
        return;
    runStep([this] { beforeClose(); });
    // beforeClose() may have thrown, and then fail() has already ended the sequence.
    if (m_over)
        return;
    m_over = true;
    closeConnections();
    emit finished(true, QString());
}

void FtpSequence::fail(const QString& message)
{
    if (m_over)
        return;
    // Set before closing, so that a callback set off by the closing finds the sequence over and
    // does nothing.
    m_over = true;
    closeConnections();
    afterFailure();
    emit finished(false, message);
}

void FtpSequence::cancel()
{
    if (m_over)
        return;
    // Set before fail(), so wasCancelled() is already true for whoever receives finished().
    m_cancelled = true;
    fail(QStringLiteral("Операция FTP отменена."));
}

/*
 * Keeps secrets through QtKeychain, one entry per key under a common service name. Each method
 * prepares a job and hands it to runToEnd, which waits for the answer and returns the job's error
 * code.
 */
#include "shell/KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace {

const QString Service = QStringLiteral("Tevrin");

// The store answers asynchronously; the caller needs the answer before it goes on.
QKeychain::Error runToEnd(QKeychain::Job& job)
{
    // The jobs are local variables of the callers, so they must not delete themselves when they
    // finish.
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain-text file in place of the store
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // A job may finish inside start(); quit() would then come before exec() and have no effect,
    // and the loop would wait forever.
    if (!finished)
        loop.exec();
    return job.error();
}

} // namespace

std::optional<QString> KeychainCredentialStore::read(const QString& key)
{
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(key);
    // A missing entry and a store that fails look the same to the caller: no value.
    if (runToEnd(job) != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    QKeychain::WritePasswordJob job(Service);
    job.setKey(key);
    job.setTextData(secret);
    return runToEnd(job) == QKeychain::NoError;
}

bool KeychainCredentialStore::remove(const QString& key)
{
    QKeychain::DeletePasswordJob job(Service);
    job.setKey(key);
    const QKeychain::Error error = runToEnd(job);
    // A key without an entry counts as removed.
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

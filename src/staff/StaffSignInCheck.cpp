#include "staff/StaffSignInCheck.h"

#include <QThread>

StaffSignInCheck::StaffSignInCheck(QObject* parent) : QObject(parent) {}

StaffSignInCheck::~StaffSignInCheck()
{
    if (m_thread)
        m_thread->wait();
}

void StaffSignInCheck::start(const StaffAccounts& accounts, const QString& user, const QString& password,
    std::function<void(Outcome)> done)
{
    Q_ASSERT(!isRunning());
    auto outcome = std::make_shared<Outcome>();
    m_thread.reset(QThread::create([accounts, user, password, outcome] {
        outcome->moderator = accounts.matches(StaffRole::Moderator, user, password);
        outcome->administrator = accounts.matches(StaffRole::Administrator, user, password);
    }));
    // Queued to this object's thread; the thread is over by then, or nearly. It is deleted
    // later, as this very call belongs to its signal.
    connect(m_thread.get(), &QThread::finished, this, [this, outcome, done = std::move(done)] {
        QThread* finished = m_thread.release();
        finished->wait();
        finished->deleteLater();
        done(*outcome);
    });
    m_thread->start();
}

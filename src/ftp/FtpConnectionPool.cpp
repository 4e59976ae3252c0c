/*
 * Opens extra connections beside a borrowed first one and tracks how each attempt ends. An attempt
 * counts as opening until login and folder change both succeed, which emits ready(), or either
 * fails, which drops the lane and emits refusedOne(). After closeAll(), late answers change no
 * counts and emit nothing.
 */
#include "ftp/FtpConnectionPool.h"

#include <QPointer>

FtpConnectionPool::FtpConnectionPool(FtpClient& first, FtpLogin login, QString folder, QObject* parent)
    : QObject(parent), m_first(first), m_login(std::move(login)), m_folder(std::move(folder))
{}

// The first connection is the program's client, which by now may serve the next operation.
FtpConnectionPool::~FtpConnectionPool()
{
    for (FtpClient* extra : m_extra)
        extra->close();
}

void FtpConnectionPool::openMore(int count)
{
    // What the first connection learned about the data connections holds for every other.
    m_login.passive = m_first.isPassive();
    for (int i = 0; i < count; ++i)
        openOne();
}

void FtpConnectionPool::openOne()
{
    auto* lane = new FtpClient(this);
    lane->setLimits(m_first.limits());
    connect(lane, &FtpClient::passiveLearned, &m_first, &FtpClient::passiveLearned);
    connect(lane, &FtpClient::activeLearned, &m_first, &FtpClient::activeLearned);
    m_extra.append(lane);
    ++m_opening;
    const QPointer<FtpClient> guard(lane);
    const auto refuse = [this, guard] {
        // The counts change before the signal, so a slot that calls othersLeft() no longer sees
        // this attempt as pending.
        --m_opening;
        ++m_refused;
        if (guard)
            drop(guard);
        emit refusedOne();
    };
    lane->connectAndLogin(m_login, [this, guard, refuse](const FtpResult& login) {
        if (!guard || m_closed)
            return;
        if (!login.ok)
            return refuse();
        guard->changeFolder(m_folder, [this, guard, refuse](const FtpResult& entered) {
            if (!guard || m_closed)
                return;
            if (!entered.ok)
                return refuse();
            --m_opening;
            ++m_opened;
            emit ready(guard);
        });
    });
}

bool FtpConnectionPool::othersLeft(const FtpClient* lane) const
{
    // A pending attempt counts although it may yet be refused. With none pending and the single
    // extra lost, asking about the first gives false.
    if (m_opening > 0)
        return true;
    if (lane != &m_first && !m_lost.contains(&m_first))
        return true;
    for (const FtpClient* extra : m_extra)
        if (extra != lane && !m_lost.contains(extra))
            return true;
    return false;
}

void FtpConnectionPool::drop(FtpClient* lane)
{
    // The lane is only marked, not deleted: it may be dropped from inside its own callback.
    if (!m_lost.contains(lane))
        m_lost.append(lane);
    lane->close();
}

void FtpConnectionPool::closeAll()
{
    m_closed = true; // answers already on their way are ignored
    // Ignored answers never decrement this, so without the reset othersLeft() would stay true.
    m_opening = 0;
    for (FtpClient* extra : m_extra)
        extra->close();
    m_first.close();
}

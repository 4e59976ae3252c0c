/*
 * Runs queued steps in order, either one per zero-delay timer after begin() or in a loop by
 * finish(). m_next marks the next step, and m_running keeps one step from starting another.
 */
#include "ui/StartRest.h"

#include <QTimer>

void StartRest::add(std::function<void()> step)
{
    // Asked before the push, which makes done() false.
    const bool allRun = done();
    m_steps.push_back(std::move(step));
    if (allRun)
        finish();
}

void StartRest::begin()
{
    if (m_started)
        return;
    m_started = true;
    postNext();
}

void StartRest::finish()
{
    m_started = true;
    while (!m_running && m_next < m_steps.size())
        runNext();
}

void StartRest::runNext()
{
    m_running = true;
    // Taken out first: a step that throws is not run again.
    const std::function<void()> step = std::move(m_steps[m_next++]);
    // Clears m_running even when the step throws.
    struct Ended {
        bool& running;
        ~Ended() { running = false; }
    } ended{m_running};
    step();
}

void StartRest::postNext()
{
    QTimer::singleShot(0, this, [this] {
        if (m_running || m_next == m_steps.size())
            return;
        runNext();
        postNext();
    });
}

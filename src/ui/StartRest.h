#pragma once

#include <QObject>

#include <functional>
#include <vector>

// What the start leaves for after the main window's first frame: its steps run in the order
// added, one per turn of the event loop so the window answers between them, or all that are
// left at once where something needs them sooner.
class StartRest : public QObject {
public:
    // Runs at once where every step has run already.
    void add(std::function<void()> step);
    // The first frame is on screen: the steps begin, one per turn.
    void begin();
    // Every step not run yet, now. Within a step it does nothing: the steps keep their order.
    void finish();
    bool done() const { return m_started && m_next == m_steps.size() && !m_running; }

private:
    void runNext();
    void postNext();

    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
    bool m_running = false;
    bool m_started = false;
};

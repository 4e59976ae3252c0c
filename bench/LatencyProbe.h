#pragma once

// Times what the user waits for: from an input to the next frame painted, and the longest
// single event dispatch in between (how long the program stopped answering).
#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

class TimingApplication : public QApplication {
public:
    TimingApplication(int& argc, char** argv) : QApplication(argc, argv) { m_clock.start(); }

    qint64 now() const { return m_clock.nsecsElapsed(); }

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool outermost = m_depth == 0;
        const QEvent::Type type = event->type();
        // A frame is done when the dispatch that painted a window's widgets returns: by then
        // the backing store has been flushed to the screen.
        const bool frameEvent =
            (type == QEvent::UpdateRequest || type == QEvent::Expose)
            && (receiver->isWindowType() || (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()));
        if (type == QEvent::Paint) {
            ++m_paints;
            if (m_trace && qEnvironmentVariableIsSet("TEVRIN_BENCH_PAINTS"))
                fprintf(stderr, "      paint %s %s %s\n", receiver->metaObject()->className(),
                    qPrintable(receiver->objectName()),
                    qPrintable(QDebug::toString(static_cast<QPaintEvent*>(event)->rect())));
        }
        const int paintsBefore = m_paints;
        const qint64 start = now();
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        const qint64 end = now();
        if (outermost)
            m_longest = std::max(m_longest, end - start);
        if (frameEvent && m_paints > paintsBefore) {
            m_lastFrame = end;
            if (m_afterFrame)
                m_afterFrame();
        }
        if (m_trace && outermost && (end - start > 500000 || frameEvent))
            fprintf(stderr, "%8.2f %6.2f type %d %s %s paints %d\n", start / 1e6, (end - start) / 1e6, int(type),
                receiver->metaObject()->className(), qPrintable(receiver->objectName()), m_paints - paintsBefore);
        return result;
    }

    void resetProbe()
    {
        m_longest = 0;
        m_lastFrame = -1;
    }
    qint64 longestDispatch() const { return m_longest; }
    qint64 lastFrame() const { return m_lastFrame; }
    // Runs as each frame is done, before anything that frame's dispatch posted.
    void afterEveryFrame(std::function<void()> run) { m_afterFrame = std::move(run); }

    // Lets pending work and paints run until no frame has come for `quietMs`.
    void settle(int quietMs = 40)
    {
        qint64 quietSince = now();
        while (now() - quietSince < qint64(quietMs) * 1000000) {
            const qint64 frameBefore = m_lastFrame;
            processEvents(QEventLoop::AllEvents, 5);
            if (m_lastFrame != frameBefore)
                quietSince = now();
        }
    }

private:
    QElapsedTimer m_clock;
    const bool m_trace = qEnvironmentVariableIsSet("TEVRIN_BENCH_TRACE");
    int m_depth = 0;
    int m_paints = 0;
    qint64 m_longest = 0;
    qint64 m_lastFrame = -1;
    std::function<void()> m_afterFrame;
};

struct Latency {
    double toFrameMs = 0; // input to the next completed frame
    double longestMs = 0; // the longest single dispatch from the input to that frame
};

// `input` is sent from outside the event loop, as a user's input arrives between dispatches:
// its own dispatches count as dispatches. The answer is on screen with the last frame painted
// before the program falls quiet, and not before the input's own dispatches are done: a button
// repaints itself released before its handler runs.
inline Latency measureLatency(TimingApplication& app, const std::function<void()>& input)
{
    app.settle();
    app.resetProbe();
    const qint64 start = app.now();
    input();
    const qint64 inputDone = app.now();
    app.settle();
    Latency latency;
    latency.toFrameMs = double(std::max(app.lastFrame(), inputDone) - start) / 1e6;
    latency.longestMs = double(app.longestDispatch()) / 1e6;
    return latency;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

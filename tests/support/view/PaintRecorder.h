#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

// Counts the paint events of the widgets it is installed on, and the region they painted.
class PaintRecorder : public QObject {
public:
    int paints = 0;
    QRegion painted;

    void clear()
    {
        paints = 0;
        painted = QRegion();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

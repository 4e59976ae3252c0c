#pragma once

#include <QTabWidget>

// A tab widget whose layout requests repaint it only when the tab bar or the pages moved.
// Qt's own repaints the whole widget, every control of the shown page included, at each one,
// and a control on any page that takes another text or row count sends one up.
class TabPages : public QTabWidget {
public:
    explicit TabPages(QWidget* parent) : QTabWidget(parent) {}

protected:
    bool event(QEvent* event) override;
};

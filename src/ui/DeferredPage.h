#pragma once

#include "ui/Deferred.h"

#include <QWidget>

#include <functional>

// A tab page whose controls are made when it is first shown or asked for: the start does not
// pay for pages the user may never open. The page itself exists from the start, so the tabs,
// their captions and their order never change.
class DeferredPage : public QWidget {
    Q_OBJECT
public:
    explicit DeferredPage(QWidget* parent) : QWidget(parent) {}

    // Makes the controls now, if they are not made yet.
    void build() { m_controls.make(); }
    bool isBuilt() const { return m_controls.isMade(); }
    // Runs once the controls exist (at once, if they already do).
    void whenBuilt(std::function<void()> join) { m_controls.whenMade(std::move(join)); }

    void setVisible(bool visible) override;

protected:
    virtual void makeControls() = 0;

private:
    FirstUse m_controls{[this] { makeControls(); }};
};

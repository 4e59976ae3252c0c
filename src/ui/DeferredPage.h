#pragma once

#include <QWidget>

#include <functional>
#include <vector>

// A tab page whose controls are made when it is first shown or asked for: the start does not
// pay for pages the user may never open. The page itself exists from the start, so the tabs,
// their captions and their order never change.
class DeferredPage : public QWidget {
    Q_OBJECT
public:
    explicit DeferredPage(QWidget* parent) : QWidget(parent) {}

    // Makes the controls now, if they are not made yet.
    void build();
    bool isBuilt() const { return m_built; }
    // Runs once the controls exist (at once, if they already do): what the rest of the window
    // would have given them by now is handed over here.
    void whenBuilt(std::function<void()> handOver);

    void setVisible(bool visible) override;

protected:
    virtual void makeControls() = 0;

private:
    bool m_built = false;
    std::vector<std::function<void()>> m_handOvers;
};

#pragma once

#include <QObject>
#include <QString>

class QComboBox;

// What an editable combo box showed before the user's latest pick from its list, so that a
// handler that refuses the pick can show it again. A pick changes the box in one step (the
// index and the text together) before `activated` is emitted; the step before it is kept.
class ComboPickMemory : public QObject {
    Q_OBJECT
public:
    explicit ComboPickMemory(QComboBox* combo);

    // Shows again what the box showed before the pick; the pick is then handled.
    void restoreBeforePick();
    // The pick is handled: a later pick that changes nothing goes back to this.
    void pickHandled();

private:
    struct Shown {
        int index = -1;
        QString text;
        bool operator==(const Shown&) const = default;
    };
    Shown shownNow() const;
    void noteChange();

    QComboBox* m_combo;
    Shown m_now;
    Shown m_before;
};

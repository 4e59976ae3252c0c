#pragma once

#include <QPushButton>

// A button the rights level switches like any other, whose action can also be unavailable for
// a while (nothing to take back, say). It is enabled only when both allow it; while the action
// is unavailable its hint says why.
class AvailabilityButton : public QPushButton {
    Q_OBJECT
public:
    AvailabilityButton(QWidget* parent, const QString& name, const QString& caption);

    void setAllowed(bool allowed); // by the rights level
    bool allowed() const { return m_allowed; }

    void setAvailable(const QString& hint);     // the hint of the action
    void setUnavailable(const QString& reason); // the hint says why not
    bool available() const { return m_available; }

private:
    void update();

    bool m_allowed = false;
    bool m_available = false;
};

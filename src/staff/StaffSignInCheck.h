#pragma once

#include "staff/StaffAccounts.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;

// Checks typed staff credentials off the window's thread: each check costs about a second
// of hashing, which would freeze the window. The outcome comes back on this object's thread.
class StaffSignInCheck : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        bool moderator = false;
        bool administrator = false;
    };

    explicit StaffSignInCheck(QObject* parent = nullptr);
    ~StaffSignInCheck() override; // waits for a check still running

    bool isRunning() const { return m_thread != nullptr; }

    // One check at a time; `done` runs once, on this object's thread, unless it is destroyed first.
    void start(const StaffAccounts& accounts, const QString& user, const QString& password,
        std::function<void(Outcome)> done);

private:
    std::unique_ptr<QThread> m_thread;
};

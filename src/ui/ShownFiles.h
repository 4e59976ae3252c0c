#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class AppContext;
class QObject;
class UnsavedChanges;

// The files some part shows as it last read or wrote them. A file replaced from outside that
// part (a restore from the backups) is read again there, so the next save cannot write the
// old content back over it.
class ShownFiles {
public:
    struct Shown {
        std::function<bool(const QString& path)> shows; // the part shows this file now
        UnsavedChanges* changes;
        std::function<void()> reopen; // reads the file again
    };

    // Followed while `owner` lives.
    void add(QObject* owner, Shown shown);

    // Before `paths` are replaced: asks, as a reload does, for each part that shows one of
    // them with unsaved work. False when the user cancels: nothing may be replaced then.
    bool settleBeforeReplacing(AppContext& context, const QStringList& paths);
    // After they were replaced: each part that shows one of them reads it again.
    void reopen(AppContext& context, const QStringList& paths);

private:
    struct Follower {
        QPointer<QObject> owner;
        Shown shown;
    };
    QList<const Shown*> showing(const QStringList& paths);

    QList<Follower> m_followers;
};

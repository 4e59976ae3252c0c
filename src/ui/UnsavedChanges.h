#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Work on screen that its file does not hold yet: one for each kind (a table, the news, the
// collection, the profile). The main window marks its tab and asks before the work is lost.
class UnsavedChanges : public QObject {
    Q_OBJECT
public:
    // `description` says what would be lost, as a sentence: "Таблица КП изменена и не сохранена."
    UnsavedChanges(QString description, QObject* parent);

    // Changed and, where a kind can refuse its own save (a locked collection, a profile
    // one may not change), savable: edits nobody could store are not offered for saving.
    bool changed() const;
    const QString& description() const { return m_description; }

    void markChanged();
    void markSaved();
    // Re-reads `savable` and tells the marks; for kinds whose rights change on their own.
    void recheck();

    // The kind's own save, run when the user answers "Сохранить"; it marks itself saved when it stored the file.
    std::function<void()> save;
    std::function<bool()> savable;

    // A load replaces the work with the file's: whatever happens inside it, afterwards
    // nothing is unsaved.
    class Loading {
    public:
        explicit Loading(UnsavedChanges& changes) : m_changes(changes) {}
        ~Loading() { m_changes.markSaved(); }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        UnsavedChanges& m_changes;
    };

signals:
    void stateChanged();

private:
    QString m_description;
    bool m_changed = false;
    bool m_shown = false;
};

#pragma once

#include "tables/UnsavedRevision.h"

#include <QString>

#include <functional>

// Work on screen that its file does not hold yet: one for each kind (a table, the news, the
// collection, the profile, the catalogue). The main window marks its tab and asks before the
// work is lost.
class UnsavedChanges : public UnsavedRevision {
    Q_OBJECT
public:
    // `description` says what would be lost, as a sentence: "Таблица КП изменена и не сохранена."
    UnsavedChanges(QString description, QObject* parent);

    // Unsaved and, where a kind can refuse its own save (a locked collection, a profile
    // one may not change), savable: edits nobody could store are not offered for saving.
    bool changed() const;
    const QString& description() const { return m_description; }

    // Re-reads `savable` and tells the marks; for kinds whose rights change on their own.
    void recheck();

    // The kind's own save, run when the user answers "Сохранить"; it records itself saved when it stored the file.
    std::function<void()> save;
    std::function<bool()> savable;

signals:
    void stateChanged();

private:
    QString m_description;
    bool m_shown = false;
};

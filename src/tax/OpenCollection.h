#pragma once

#include "tax/TaxCollection.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// The tax collection being edited, apart from the controls that show it: the listed members and
// what each handed in, the file's header with the comment and the counted marker, the lock of a
// collection opened from its file, and a revision every edit moves on.
class OpenCollection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QStringList& members() const { return m_members; }
    const TaxCollection& handedIn() const { return m_slots; }
    const QString& comment() const { return m_comment; }
    bool locked() const { return m_locked; }
    quint8 countedMarker() const { return m_countedMarker; }
    // Counts the collections put on show, so a holder of an earlier one can tell.
    quint64 onShow() const { return m_onShow; }
    quint64 revision() const { return m_revision; }

    // Another collection on show that nothing is loaded for: a new name goes on with the members
    // as they are, unlocked and not counted.
    void renamed();
    // Another collection on show, empty and unlocked; the comment stays as typed.
    void cleared();
    // The collection file at `path`, locked; what was read before a failure stays.
    void load(const QString& path, const QString& name);
    // The file a save writes: the slots of the listed members that hold something.
    QByteArray fileBytes() const;

    void setComment(const QString& comment);
    void setMembers(const QStringList& nicks); // the slots stay where they are
    void addMember(const QString& nick);       // at the end, with an empty slot
    void removeMember(int position);           // the slots after it move up
    // Member `position`'s slot, to be written: an edit of the collection.
    TaxMemberBlock& slotToEdit(int position);
    void setCountedMarker(quint8 marker);

signals:
    void changed();

private:
    void moveOn();
    void replacedOnShow();

    QStringList m_members;
    TaxCollection m_slots;
    QByteArray m_header = TaxCollectionFile::emptyHeader();
    QString m_comment;
    bool m_locked = false;
    quint8 m_countedMarker = 0;
    quint64 m_onShow = 0;
    quint64 m_revision = 0;
};

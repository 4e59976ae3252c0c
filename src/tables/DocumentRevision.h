#pragma once

#include <QObject>

// The revision of a document made of fields rather than one table (a text, a profile): every
// edit moves it on, so a holder of an earlier revision can tell.
class DocumentRevision : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    quint64 revision() const { return m_revision; }
    void moveOn();

signals:
    void changed();

private:
    quint64 m_revision = 0;
};

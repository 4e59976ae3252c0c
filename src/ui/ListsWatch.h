#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>

class QAbstractItemModel;
class QComboBox;
class QAbstractItemView;

// Tells whether anything changed the items, the selection or the current item of some lists
// since they were last filled, so that a refill with the same contents can be left out.
class ListsWatch : public QObject {
public:
    explicit ListsWatch(QObject* parent) : QObject(parent) {}

    // Starts watching from the lists' present state.
    void watch(const QList<QAbstractItemView*>& lists, const QList<QComboBox*>& boxes);
    // Stops watching: until the next watch(), the lists count as changed.
    void stop();
    bool untouched() const { return m_watching && !m_touched; }

private:
    void watchModel(const QAbstractItemModel* model);
    template <typename Sender, typename Signal>
    void on(const Sender* sender, Signal signal);

    QList<QMetaObject::Connection> m_connections;
    bool m_watching = false;
    bool m_touched = false;
};

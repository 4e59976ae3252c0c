/*
 * Records whether watched lists have changed since they were last filled. Each connected signal
 * only sets m_touched, and the connections are kept so that stop() can cut them. Call watch()
 * after filling, since the filling itself would otherwise count as a change.
 */
#include "ui/ListsWatch.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QAbstractItemView>

template <typename Sender, typename Signal>
void ListsWatch::on(const Sender* sender, Signal signal)
{
    m_connections.append(connect(sender, signal, this, [this] { m_touched = true; }));
}

void ListsWatch::watchModel(const QAbstractItemModel* model)
{
    on(model, &QAbstractItemModel::rowsInserted);
    on(model, &QAbstractItemModel::rowsRemoved);
    on(model, &QAbstractItemModel::rowsMoved);
    on(model, &QAbstractItemModel::dataChanged);
    on(model, &QAbstractItemModel::layoutChanged);
    on(model, &QAbstractItemModel::modelReset);
}

void ListsWatch::watch(const QList<QAbstractItemView*>& lists, const QList<QComboBox*>& boxes)
{
    // Drops the connections of an earlier watch, which would otherwise pile up.
    stop();
    // The selection model's signals come even while a list's own are blocked.
    for (const QAbstractItemView* list : lists) {
        // Binds to the models the list has now; after a list gets another model, watch() must be
        // called again.
        watchModel(list->model());
        on(list->selectionModel(), &QItemSelectionModel::selectionChanged);
        on(list->selectionModel(), &QItemSelectionModel::currentChanged);
    }
    for (const QComboBox* box : boxes) {
        watchModel(box->model());
        on(box, &QComboBox::currentIndexChanged);
    }
    m_watching = true;
    m_touched = false;
}

void ListsWatch::stop()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_watching = false;
}

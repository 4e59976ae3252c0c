/*
 * Compares refillItems with the plain way of clearing a list and adding the items again, once for
 * an item list and once for a list over a string model. Both tests read the same table of contents
 * before and after. Each prepares two lists alike, changes one by either way, and compares the
 * items and scroll positions, then checks that nothing is current, selected or picked. The last
 * row is made current and scrolled to beforehand, so that leftovers of the old state would show.
 */
#include "support/TestMain.h"

#include "ui/ListBox.h"
#include "ui/ListItems.h"
#include "ui/ModelListBox.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>

namespace {

// Numbers are padded to five digits: names(500) ends at Игрок00499 and names(300, 1000) starts at
// Игрок01000, so the two share no item.
QStringList names(int count, int from = 0)
{
    QStringList items;
    for (int i = from; i < from + count; ++i)
        items.append(QStringLiteral("Игрок%1").arg(i, 5, 10, QChar(u'0')));
    return items;
}

// Removal comes first, so the inserted items take the place of the removed ones: at 499 with one
// removed, the last of 500 names is replaced. The list is taken by value, which leaves the
// caller's own untouched.
QStringList with(QStringList items, qsizetype at, const QStringList& inserted, qsizetype removed = 0)
{
    items.remove(at, removed);
    for (qsizetype i = 0; i < inserted.size(); ++i)
        items.insert(at + i, inserted[i]);
    return items;
}

} // namespace

// A refill leaves the list as emptying and filling it would, whatever it had before: the
// new items in order, nothing current or selected, scrolled alike, and nothing picked.
class ListRefillTest : public QObject {
    Q_OBJECT
private slots:
    void leavesTheListAsFilledAfresh_data();
    void leavesTheListAsFilledAfresh();
    // A list over a text model of its own ends as an item list filled afresh would.
    void leavesTheModelListAsFilledAfresh_data() { leavesTheListAsFilledAfresh_data(); }
    void leavesTheModelListAsFilledAfresh();
};

void ListRefillTest::leavesTheListAsFilledAfresh_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("toldFilled"); // what it was filled with is passed in
    const QStringList many = names(500);
    QTest::newRow("the same") << many << many << false;
    QTest::newRow("the same, told") << many << many << true;
    QTest::newRow("one added between") << many << with(many, 250, {QStringLiteral("Новичок")}) << true;
    QTest::newRow("one removed") << many << with(many, 250, {}, 1) << false;
    QTest::newRow("one renamed") << many << with(many, 499, {QStringLiteral("Ёжик")}, 1) << true;
    // mid(1, 498) keeps items 1 to 498 of 0 to 499, so both ends change at once.
    QTest::newRow("first and last gone") << many << many.mid(1, 498) << false;
    // Equal texts cannot be told apart, so the result is judged by their number and order alone.
    QTest::newRow("a repeated name added") << QStringList{"а", "а", "б"} << QStringList{"а", "а", "а", "б"} << true;
    QTest::newRow("all new") << many << names(300, 1000) << true;
    QTest::newRow("from nothing") << QStringList() << many << true;
    QTest::newRow("to nothing") << many << QStringList() << false;
}

void ListRefillTest::leavesTheListAsFilledAfresh()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(bool, toldFilled);
    // The refilled list beside one emptied and filled, each scrolled to its last item first.
    ListBox refilled, afresh;
    for (ListBox* list : {&refilled, &afresh}) {
        list->setUniformItemSizes(true);
        list->resize(200, 150);
        list->addItems(before);
        list->show();
        if (!before.isEmpty())
            list->setCurrentRow(int(before.size()) - 1);
        // Delivers the pending show and resize events, so the scroll to the end is made at the
        // final size.
        QCoreApplication::processEvents();
        list->scrollToBottom();
    }
    // Made only after the setup, so a pick caused by setting the current row above would not be
    // counted.
    QSignalSpy picks(&refilled, &ListBox::picked);

    refillItems(&refilled, after, toldFilled ? &before : nullptr);
    afresh.clear();
    afresh.addItems(after);
    // Views put off their layout to a later turn, so both lists get one before their scroll bars
    // are read.
    QCoreApplication::processEvents();

    QCOMPARE(itemsOf(&refilled), after);
    QCOMPARE(refilled.currentRow(), -1);
    QVERIFY(refilled.selectedItems().isEmpty());
    QCOMPARE(refilled.verticalScrollBar()->value(), afresh.verticalScrollBar()->value());
    QCOMPARE(picks.count(), 0);
}

void ListRefillTest::leavesTheModelListAsFilledAfresh()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    ModelListBox refilled;
    // The list is the model's parent, so the model is deleted with it.
    refilled.setModel(new QStringListModel(before, &refilled));
    ListBox afresh;
    afresh.setUniformItemSizes(true);
    afresh.addItems(before);
    // The element type is spelled out because the two addresses are of different classes and a
    // plain braced list could not deduce one. Through QListView the current row is set by model
    // index.
    for (QListView* list : std::initializer_list<QListView*>{&refilled, &afresh}) {
        list->resize(200, 150);
        list->show();
        if (!before.isEmpty())
            list->setCurrentIndex(list->model()->index(int(before.size()) - 1, 0));
        QCoreApplication::processEvents();
        list->scrollToBottom();
    }
    QSignalSpy picks(&refilled, &ModelListBox::picked);

    refillItems(&refilled, after);
    afresh.clear();
    afresh.addItems(after);
    QCoreApplication::processEvents();

    QCOMPARE(itemsOf(&refilled), after);
    QCOMPARE(refilled.currentRow(), -1);
    QVERIFY(!refilled.hasSelection());
    QCOMPARE(refilled.verticalScrollBar()->value(), afresh.verticalScrollBar()->value());
    QCOMPARE(picks.count(), 0);
}

TEVRIN_TEST_MAIN(ListRefillTest)
#include "test_list_refill.moc"

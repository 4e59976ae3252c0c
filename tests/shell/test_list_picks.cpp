/*
 * Checks that the program's five pick lists answer to a deliberate pick and to nothing else. The
 * fixture writes sample files, starts the program and loads its windows; each list then has a
 * field that its handler fills. A test puts a marker text into that field, drives the list by
 * focus, keys or mouse, and reads the field back: a marker still in place means that the handler
 * did not run. The last test walks the catalogue editor by keyboard instead.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "catalogue/view/ResourcePicker.h"
#include "catalogue/view/CatalogueEditor.h"
#include "core/LineList.h"
#include "members/MemberProfile.h"
#include "orders/OrderFile.h"
#include "ui/ListBox.h"
#include "ui/ModelListBox.h"
#include "ui/StringGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Each list with the text its click handler writes, so a test sees whether the handler ran.
enum class Probe { MemberNick, TaxGrid, OrderNick, EditorName, PickerValue };

// A started program whose lists hold at least two rows, filled from files that must be written
// before start().
struct Lists {
    TestProgram program;

    Lists()
    {
        program.makeFolders();
        // The nicks name both the profile and the order files, and "Арагорн" stands first in the
        // lists, which is why the data rows expect it for item 0.
        for (const QString& nick : {QStringLiteral("Арагорн"), QStringLiteral("Боромир")}) {
            MemberProfile profile;
            profile.setNick(nick);
            program.writeFile(QStringLiteral("\\soklan\\") + nick + QStringLiteral(".txt"), profile.bytes());
            OrderFile{nick, QStringLiteral("Кожа"), QStringLiteral("5"), QString()}.write(
                program.path(QStringLiteral("\\zakazi\\") + nick + QStringLiteral(".txt")));
        }
        // The two files run in step by line: "Кожа" goes with 2 and "Руда" with 3, so picking the
        // first resource in the picker must show 2.
        program.writeFile(QStringLiteral("\\database\\resi.txt"), formatLineList({"Кожа", "Руда"}));
        program.writeFile(QStringLiteral("\\database\\kp.txt"), formatLineList({"2", "3"}));
        program.start();
        program.show();
        program.click(QStringLiteral("Button23")); // the collection's members from the profiles
        program.windows->form4.get()->showAndLoad();
        program.windows->form3.get()->showAndLoad();
        // Boxes raised during the set-up are dropped, so a later isEmpty() check speaks for the
        // test's own steps.
        program.dialogs.clear();
    }

    QWidget* windowOf(Probe probe) const
    {
        switch (probe) {
        case Probe::EditorName:
            return program.windows->form4.get();
        case Probe::PickerValue:
            return program.windows->form3.get();
        default:
            return program.form1();
        }
    }

    // The program's lists of either kind, one item object a row or rows of a shared model.
    QListView* list(Probe probe) const
    {
        switch (probe) {
        case Probe::MemberNick:
            return program.find<ModelListBox>(QStringLiteral("ListBox1"));
        case Probe::TaxGrid:
            return program.find<ListBox>(QStringLiteral("ListBox2"));
        case Probe::OrderNick:
            return program.find<ListBox>(QStringLiteral("ListBox3"));
        case Probe::EditorName:
            return program.windows->form4.get()->nameList;
        case Probe::PickerValue:
            return program.windows->form3.get()->nameList;
        }
        return nullptr;
    }

    // Brings the list on screen in an active window, as a user sees it.
    void bringUp(Probe probe) const
    {
        QWidget* window = windowOf(probe);
        if (window == program.form1()) {
            // The list's direct parent is taken for its tab page; with a container in between,
            // setCurrentWidget() would not get a page it knows.
            QWidget* page = list(probe)->parentWidget();
            program.find<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentWidget(page);
        }
        window->show();
        window->raise();
        window->activateWindow();
        // Activation comes through the window system after the call returns, and a widget has the
        // focus only in an active window, so the tests must wait for it here.
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }

    // Puts a text into the very field that the list's handler writes. probe() reads the same one,
    // so the two switches must stay in step.
    void setProbe(Probe probe, const QString& text) const
    {
        switch (probe) {
        case Probe::MemberNick:
            program.find<QLineEdit>(QStringLiteral("Edit1"))->setText(text);
            break;
        case Probe::TaxGrid:
            program.find<StringGrid>(QStringLiteral("StringGrid2"))->setCell(0, 1, text);
            break;
        case Probe::OrderNick:
            program.find<QLabel>(QStringLiteral("Label57"))->setText(text);
            break;
        case Probe::EditorName:
            program.windows->form4.get()->nameEdit->setText(text);
            break;
        case Probe::PickerValue:
            program.windows->form3.get()->valueLabel->setText(text);
            break;
        }
    }

    QString probe(Probe probe) const
    {
        switch (probe) {
        case Probe::MemberNick:
            return program.find<QLineEdit>(QStringLiteral("Edit1"))->text();
        case Probe::TaxGrid:
            return program.find<StringGrid>(QStringLiteral("StringGrid2"))->cell(0, 1);
        case Probe::OrderNick:
            return program.find<QLabel>(QStringLiteral("Label57"))->text();
        case Probe::EditorName:
            return program.windows->form4.get()->nameEdit->text();
        case Probe::PickerValue:
            return program.windows->form3.get()->valueLabel->text();
        }
        return QString();
    }
};

void clickAt(QListView* list, QPoint point)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

QPoint centreOf(QListView* list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

int rowsOf(QListView* list)
{
    return list->model()->rowCount();
}

bool nothingSelected(QListView* list)
{
    return !list->selectionModel()->hasSelection();
}

} // namespace

// Lets a QVariant carry the type, which the data column of picks_data() needs. The macro has to
// stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(Probe)

class ListPicksTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test does not run slots ending in _data as tests. It calls the one named after a test
    // before that test, hence the forwarders below; three tests over five rows make fifteen runs.
    void picks_data();
    void focusPicksNothing();
    void focusPicksNothing_data() { picks_data(); }
    void arrowKeysAndEnterPick();
    void arrowKeysAndEnterPick_data() { picks_data(); }
    void clicksOnNothingNewDoNothing();
    void clicksOnNothingNewDoNothing_data() { picks_data(); }
    void tabFromTheEditorsEditsKeepsTheTypedEntry();
};

void ListPicksTest::picks_data()
{
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QString>("shownForFirst"); // what the handler writes for item 0
    QTest::newRow("members") << Probe::MemberNick << "Арагорн";
    QTest::newRow("collection members") << Probe::TaxGrid << "";
    QTest::newRow("orders") << Probe::OrderNick << "Арагорн";
    QTest::newRow("catalogue editor") << Probe::EditorName << "Кожа";
    QTest::newRow("picker") << Probe::PickerValue << "КП    2";
}

void ListPicksTest::focusPicksNothing()
{
    QFETCH(Probe, probe);
    Lists lists;
    lists.bringUp(probe);
    QListView* list = lists.list(probe);
    // On an empty list the checks below would hold without proving anything.
    QCOMPARE_GE(rowsOf(list), 2);
    lists.setProbe(probe, QStringLiteral("набрано"));

    // A plain Qt view makes an item current when Tab brings it the focus; these lists must keep
    // row -1, the row of an invalid index.
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(list->hasFocus());

    QCOMPARE(list->currentIndex().row(), -1);
    QVERIFY(nothingSelected(list));
    QCOMPARE(lists.probe(probe), QStringLiteral("набрано"));
    QVERIFY(lists.program.dialogs.boxes.isEmpty());
}

void ListPicksTest::arrowKeysAndEnterPick()
{
    QFETCH(Probe, probe);
    QFETCH(QString, shownForFirst);
    Lists lists;
    lists.bringUp(probe);
    QListView* list = lists.list(probe);
    list->setFocus(Qt::TabFocusReason);
    lists.setProbe(probe, QStringLiteral("набрано"));

    // With no current row, Down lands on row 0. Had the focus already made row 0 current, it would
    // go on to row 1.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 0);
    QCOMPARE(lists.probe(probe), shownForFirst);

    // Deselected with Ctrl and a click, the item is picked again by Enter.
    clickAt(list, centreOf(list, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(list, 0));
    QVERIFY(nothingSelected(list));
    // Row 0 is deselected but still current, which gives Enter a row to pick. The marker goes back
    // in so that the handler's second write shows.
    lists.setProbe(probe, QStringLiteral("набрано"));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(list->selectionModel()->isRowSelected(0));
    QCOMPARE(lists.probe(probe), shownForFirst);
    QVERIFY(lists.program.dialogs.boxes.isEmpty());
}

void ListPicksTest::clicksOnNothingNewDoNothing()
{
    QFETCH(Probe, probe);
    QFETCH(QString, shownForFirst);
    Lists lists;
    lists.bringUp(probe);
    QListView* list = lists.list(probe);
    // Three pixels above the lower edge; the check that follows fails if the rows ever reach down
    // there, since the click would then hit one.
    const QPoint emptyPart(5, list->viewport()->height() - 3);
    QVERIFY(!list->indexAt(emptyPart).isValid());

    lists.setProbe(probe, QStringLiteral("набрано"));
    clickAt(list, emptyPart);
    QCOMPARE(lists.probe(probe), QStringLiteral("набрано"));

    // A real pick in between proves that the handler is connected, so the unchanged marker before
    // and after is no accident.
    clickAt(list, centreOf(list, 0));
    QCOMPARE(lists.probe(probe), shownForFirst);
    // A second click on the picked item keeps what was typed since.
    lists.setProbe(probe, QStringLiteral("набрано"));
    clickAt(list, centreOf(list, 0));
    clickAt(list, emptyPart);
    QCOMPARE(lists.probe(probe), QStringLiteral("набрано"));
    QVERIFY(lists.program.dialogs.boxes.isEmpty());
}

void ListPicksTest::tabFromTheEditorsEditsKeepsTheTypedEntry()
{
    Lists lists;
    CatalogueEditor* editor = lists.program.windows->form4.get();
    lists.bringUp(Probe::EditorName);
    editor->nameEdit->setFocus(Qt::MouseFocusReason);
    // keyClicks() passes characters through Latin-1, which has no Cyrillic, so each letter goes as
    // a key event with its own text.
    for (QChar c : QStringLiteral("Шкура"))
        QTest::sendKeyEvent(QTest::Click, editor->nameEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(editor->nameEdit, Qt::Key_Tab);
    QTest::keyClicks(editor->valueEdit, QStringLiteral("7"));
    // Tab on through the buttons, as a keyboard user would, until the list takes the focus.
    QWidget* names = editor->nameList;
    // The bound ends the walk if the focus order never comes to the list; the comparison below
    // then fails instead of the loop running on.
    for (int step = 0; step < 12 && QApplication::focusWidget() != names; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), names);

    // Had the focus picked a row, its name, such as "Кожа", would have replaced the typed one.
    QCOMPARE(editor->nameEdit->text(), QStringLiteral("Шкура"));
    QCOMPARE(editor->valueEdit->text(), QStringLiteral("7"));
    lists.program.clickIn(editor, QStringLiteral("Button6")); // "Удалить ресурс": nothing is picked
    QCOMPARE(editor->nameList->count(), 2);
    // The typed pair joins the two existing entries, so it is found at index 2 of both lists, name
    // and value on the same row.
    lists.program.clickIn(editor, QStringLiteral("Button5"));
    QCOMPARE(editor->nameList->text(2), QStringLiteral("Шкура"));
    QCOMPARE(editor->valueList->text(2), QStringLiteral("7"));
}

TEVRIN_TEST_MAIN(ListPicksTest)
#include "test_list_picks.moc"

/*
 * Drives the windows by keys alone and checks where the focus, the current page or the current row
 * ends up. Rows of the _data functions name a window and its controls, with page -1 for a
 * secondary window that has no pages. A test starts a program, finds the window with windowOf,
 * selects the page, and calls bringUp before sending keys, since focus works only in an active
 * window. tabCycle and controlName then turn focus moves into lists of names that can be compared
 * with the expected order.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "catalogue/view/ResourcePicker.h"
#include "members/view/CreateAccountWindow.h"
#include "tax/view/TaxTab.h"
#include "ui/ListBox.h"
#include "ui/ModelListBox.h"
#include "ui/WindowPlacement.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>

// A keyboard user's way through every window: Tab in layout order and never stuck in a grid,
// pages switched from anywhere, Enter, Escape and Delete.
class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void tabFollowsTheLayout_data();
    void tabFollowsTheLayout();
    void ctrlTabSwitchesPagesFromInside_data();
    void ctrlTabSwitchesPagesFromInside();
    void enterPresses_data();
    void enterPresses();
    void escapeClosesSecondaryWindows_data();
    void escapeClosesSecondaryWindows();
    void tabInMultiLineTextMovesOn_data();
    void tabInMultiLineTextMovesOn();
    void deleteRemovesAndTheNextIsCurrent();
};

namespace {

// The program's own control that holds the focus (the inner edit of a combo box is its combo box).
QString controlName(const QWidget* widget)
{
    // Climbs from an inner widget to the nearest named ancestor: the tab bar, which Qt names with
    // a qt_ prefix, becomes PageControl1. If there is none, or nothing has the focus, the result
    // is (none).
    while (widget && (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_")))
        widget = widget->parentWidget();
    return widget ? widget->objectName() : QStringLiteral("(none)");
}

// The controls Tab (or Shift+Tab) visits from `start` until it comes back to it.
QStringList tabCycle(QWidget* start, bool backwards)
{
    // The first entry is read back from the focus, not from start, so a widget that passes its
    // focus on is recorded by what really received it.
    start->setFocus(Qt::TabFocusReason);
    QStringList visited{controlName(QApplication::focusWidget())};
    // A bound for a chain that never returns to its start, for example one caught in a loop
    // further on; without it the test would hang.
    for (int step = 0; step < 80; ++step) {
        // Real keyboards send Shift+Tab as Backtab with Shift held, so both are given. Each key
        // goes to whatever holds the focus now.
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
            backwards ? Qt::ShiftModifier : Qt::NoModifier);
        const QString name = controlName(QApplication::focusWidget());
        // Back at the start, which is not added again: a window with A, B and C gives exactly A,
        // B, C. This is tested before the stuck case, so a window with a single stop counts as a
        // full cycle.
        if (name == visited.first())
            return visited;
        // The same name twice running means that the control kept the key, as a grid does when Tab
        // moves between its cells. The mark makes the comparison fail and names the culprit.
        if (name == visited.last())
            return visited << name + QStringLiteral(" (stuck)");
        visited << name;
    }
    return visited << QStringLiteral("(no way back)");
}

QWidget* windowOf(const TestProgram& program, const QString& name)
{
    // The main window is the one the others belong to, so it is taken directly and not searched
    // for by name.
    if (name == QLatin1String("TForm1"))
        return program.form1();
    return program.find<QWidget>(name);
}

// Shows a window active, as the user has it in front of them.
bool bringUp(QWidget* window)
{
    // An owned window goes through the program's own placing function, so it is brought up as a
    // secondary window and not as a bare widget.
    if (window->parentWidget())
        showOwnedWindow(window);
    else
        window->show();
    QApplication::setActiveWindow(window);
    // Activation arrives through the event loop, so it is waited for. Callers must verify the
    // result, or later keys may find no focus widget.
    return QTest::qWaitForWindowActive(window);
}

} // namespace

// Each row lists the controls in the order Tab should visit them, starting with the one the cycle
// starts from. On the main window that is the tab bar, written as PageControl1. A control added to
// a window must be added here at its place, or the cycle will hold a name that is not expected.
void KeyboardTest::tabFollowsTheLayout_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("order"); // every control in layout order; the disabled ones are passed by

    const QString tabs = QStringLiteral("PageControl1");
    QStringList members{tabs, "Edit1", "CheckBox1", "Edit2", "Button1", "Button2", "Button3", "Button4", "Button15",
        "ListBox1", "Button9", "Button8", "Button13", "Edit4", "Button11"};
    QTest::newRow("Соклановцы") << "TForm1" << 0 << members;
    QTest::newRow("Таблица КП") << "TForm1" << 1
                                << QStringList{tabs, "Button5", "Button6", "Button10", "Button12", "Button7", "Button14",
                                       "Button62", "Edit34", "StringGrid1"};
    QTest::newRow("Сбор налога") << "TForm1" << 2
                                 << QStringList{tabs, "ComboBox1", "Button18", "Button16", "Edit19", "ListBox2",
                                        "Button23", "Button25", "ComboBox5", "Button59", "Button17", "Button40",
                                        "Button49", "StringGrid2", "Button19", "Button20", "Button21", "Button22",
                                        "Button24", "Button60", "Button61", "Button63", "Button26"};
    QTest::newRow("Выполненный крафт") << "TForm1" << 3
                                       << QStringList{tabs, "StringGrid3", "DateTimePicker1", "ComboBox2", "Edit3",
                                              "Edit27", "Button27", "Button28", "Button29", "Button30", "Button31",
                                              "Button32"};
    QTest::newRow("Займ") << "TForm1" << 4
                          << QStringList{tabs, "StringGrid4", "ComboBox3", "DateTimePicker2", "Edit22", "Edit23", "Edit24",
                                 "Button33", "Button34", "Button35", "Button36", "Button37", "Button38"};
    QTest::newRow("Новости") << "TForm1" << 5
                             << QStringList{tabs, "Memo4", "Button47", "Button48", "Button45", "Button46"};
    QTest::newRow("Стол заказов") << "TForm1" << 6
                                  << QStringList{tabs, "ComboBox4", "Edit29", "Edit30", "Button52", "ListBox3", "Button53",
                                         "Button50", "Button51", "Button54", "Button55"};
    QTest::newRow("Настройки") << "TForm1" << 7
                               << QStringList{tabs, "Edit20", "Edit21", "Button39", "Button41", "Button56",
                                      "BackupsButton", "Edit31", "Edit32", "Edit33", "CheckBox2", "SpinEdit1",
                                      "ComboBoxEncryption", "Button57", "Button58"};
    QTest::newRow("Создать аккаунт") << "TForm2" << -1 << QStringList{"Edit1", "Edit2", "Edit3", "Memo1", "Button1"};
    QTest::newRow("Ресы") << "TForm3" << -1 << QStringList{"ListBox1", "Edit1", "Button1", "Button2"};
    QTest::newRow("Список ресов") << "TForm4" << -1
                                  << QStringList{"Edit1", "Edit2", "Button5", "Button6", "Button7", "Button1", "Button2",
                                         "Button3", "Button4", "ListBox1"};
    QTest::newRow("Ресурсы, которых нет") << "TForm5" << -1 << QStringList{"StringGrid1", "Button1", "Button2"};
    QTest::newRow("Предпросмотр подсчёта") << "TForm6" << -1 << QStringList{"StringGrid1", "StringGrid2"};
    QTest::newRow("История начислений") << "TForm7" << -1
                                        << QStringList{"Edit1", "Button1", "StringGrid1", "Chart1", "StringGrid2"};
    QTest::newRow("Сводка клана") << "TForm8" << -1
                                  << QStringList{"DateTimePicker1", "DateTimePicker2", "Button1", "Button2", "Chart1",
                                         "Chart2", "StringGrid1", "StringGrid2"};
}

void KeyboardTest::tabFollowsTheLayout()
{
    QFETCH(QString, window);
    QFETCH(int, page);
    QFETCH(QStringList, order);
    TestProgram program;
    program.makeFolders();
    program.start();
    program.show();
    QWidget* shown = windowOf(program, window);
    if (page >= 0)
        program.form1()->PageControl1->setCurrentIndex(page);
    QVERIFY(bringUp(shown));

    // Whether a control is enabled is read after the window is up and its page is chosen, and
    // disabled ones are dropped because Tab passes them by. A name that is not found fails at
    // once, so a renamed control cannot slip out of the check.
    QStringList expected;
    for (const QString& name : order) {
        const QWidget* control = shown->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        if (control->isEnabled())
            expected << name;
    }
    // The tab widget itself is not the stop, its tab bar is. controlName later turns the bar back
    // into PageControl1, so the names still agree.
    QWidget* first = shown->findChild<QWidget*>(order.first());
    if (first == program.form1()->PageControl1)
        first = program.form1()->PageControl1->tabBar();
    QCOMPARE(tabCycle(first, false), expected);
    // The same circle walked the other way: the start stays first and the rest is reversed, so A,
    // B, C, D becomes A, D, C, B.
    QStringList backwards{expected.first()};
    for (qsizetype i = expected.size() - 1; i > 0; --i)
        backwards << expected[i];
    QCOMPARE(tabCycle(first, true), backwards);
}

// The controls are mostly grids and a multi-line text, which have their own use for Tab and could
// swallow Ctrl+Tab.
void KeyboardTest::ctrlTabSwitchesPagesFromInside_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("page");
    QTest::newRow("Таблица КП") << "StringGrid1" << 1;
    QTest::newRow("handed-in resources") << "StringGrid2" << 2;
    QTest::newRow("crafts") << "StringGrid3" << 3;
    QTest::newRow("loans") << "StringGrid4" << 4;
    QTest::newRow("news text") << "Memo4" << 5;
    QTest::newRow("a field") << "Edit20" << 7;
}

void KeyboardTest::ctrlTabSwitchesPagesFromInside()
{
    QFETCH(QString, control);
    QFETCH(int, page);
    TestProgram program;
    program.start();
    program.show();
    QTabWidget* pages = program.form1()->PageControl1;
    pages->setCurrentIndex(page);
    QVERIFY(bringUp(program.form1()));
    program.find<QWidget>(control)->setFocus(Qt::OtherFocusReason);

    QList<int> visited;
    // One step per page, so the last step must come back to where it began. From page 5 the visits
    // are 6, 7, 0, 1, 2, 3, 4, 5.
    for (int step = 0; step < pages->count(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        visited << pages->currentIndex();
    }
    QCOMPARE(visited, QList<int>({(page + 1) % 8, (page + 2) % 8, (page + 3) % 8, (page + 4) % 8, (page + 5) % 8,
                          (page + 6) % 8, (page + 7) % 8, page}));
    // The switching has moved the focus, so it is put back into the control before the backward
    // step is tried from inside it.
    program.find<QWidget>(control)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    // Adding 7 modulo 8 is one step back without going negative: page 1 gives 0, and page 0 would
    // give 7. Ctrl+PageDown then undoes the step.
    QCOMPARE(pages->currentIndex(), (page + 7) % 8);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), page);
}

// The first four rows press Enter in a field and expect the button beside it to act; the last two
// press it on a focused button, which must act itself and not hand over to another.
void KeyboardTest::enterPresses_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("button");
    QTest::newRow("member sign-in, last field") << "TForm1" << 0 << "Edit2"
                                                << "Button1";
    QTest::newRow("staff sign-in, last field") << "TForm1" << 7 << "Edit21"
                                               << "Button39";
    QTest::newRow("picker, quantity") << "TForm3" << -1 << "Edit1"
                                      << "Button1";
    QTest::newRow("history, nick") << "TForm7" << -1 << "Edit1"
                                   << "Button1";
    QTest::newRow("a focused button") << "TForm1" << 0 << "Button9"
                                      << "Button9";
    QTest::newRow("a focused button, secondary window") << "TForm4" << -1 << "Button1"
                                                        << "Button1";
}

void KeyboardTest::enterPresses()
{
    QFETCH(QString, window);
    QFETCH(int, page);
    QFETCH(QString, focused);
    QFETCH(QString, button);
    TestProgram program;
    program.makeFolders();
    // Gives the picker one resource to select; it has to be there before the program starts and
    // the window is brought up.
    program.writeFile(QStringLiteral("\\database\\resi.txt"), "Руда\r\n");
    program.start();
    program.show();
    QWidget* shown = windowOf(program, window);
    if (page >= 0)
        program.form1()->PageControl1->setCurrentIndex(page);
    QVERIFY(bringUp(shown));
    if (auto* resources = qobject_cast<ResourcePicker*>(shown))
        resources->nameList->setCurrentRow(0); // the add button waits for a resource
    auto* pressed = shown->findChild<QAbstractButton*>(button);
    // Watching the signal catches the press whatever the button goes on to do. Exactly one is
    // expected, since Enter handled both by the field and by the window would click twice.
    QSignalSpy clicks(pressed, &QAbstractButton::clicked);
    auto* field = shown->findChild<QWidget*>(focused);
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(clicks.size(), 1);
}

// The focus starts in different kinds of control, a memo, a list, fields, grids and a chart,
// because the key reaches the window only if the focused control lets it through.
void KeyboardTest::escapeClosesSecondaryWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Создать аккаунт") << "TForm2"
                                     << "Memo1";
    QTest::newRow("Ресы") << "TForm3"
                          << "ListBox1";
    QTest::newRow("Список ресов") << "TForm4"
                                  << "Edit1";
    QTest::newRow("Ресурсы, которых нет, from its grid") << "TForm5"
                                                         << "StringGrid1";
    QTest::newRow("Предпросмотр подсчёта, from its grid") << "TForm6"
                                                          << "StringGrid2";
    QTest::newRow("История начислений") << "TForm7"
                                        << "Edit1";
    QTest::newRow("Сводка клана, from its chart") << "TForm8"
                                                  << "Chart1";
}

void KeyboardTest::escapeClosesSecondaryWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, focused);
    TestProgram program;
    program.makeFolders();
    program.start();
    program.show();
    QWidget* shown = windowOf(program, window);
    QVERIFY(bringUp(shown));
    QWidget* control = shown->findChild<QWidget*>(focused);
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(control, Qt::Key_Escape);
    QVERIFY(!shown->isVisible());
    // Only the secondary window may close; an Escape passed on to its owner must not take the main
    // window along.
    QVERIFY(program.form1()->isVisible());
}

void KeyboardTest::tabInMultiLineTextMovesOn_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("next");
    QTest::newRow("О себе, new account") << "TForm2" << -1 << "Memo1"
                                         << "Button1";
    QTest::newRow("news") << "TForm1" << 5 << "Memo4"
                          << "Button47";
}

void KeyboardTest::tabInMultiLineTextMovesOn()
{
    QFETCH(QString, window);
    QFETCH(int, page);
    QFETCH(QString, memo);
    QFETCH(QString, next);
    TestProgram program;
    program.start();
    program.show();
    QWidget* shown = windowOf(program, window);
    if (page >= 0)
        program.form1()->PageControl1->setCurrentIndex(page);
    QVERIFY(bringUp(shown));
    auto* text = shown->findChild<QPlainTextEdit*>(memo);
    // Set without keys, so that any difference at the end can come only from the Tab below. The
    // text is not empty, so an inserted tab character or a lost line would both show.
    text->setPlainText(QStringLiteral("Люблю крафт"));
    text->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(text, Qt::Key_Tab);
    // Both halves are needed: the focus has moved to the next control, and the key has left no
    // trace in the text.
    QCOMPARE(controlName(QApplication::focusWidget()), next);
    QCOMPARE(text->toPlainText(), QStringLiteral("Люблю крафт"));
}

void KeyboardTest::deleteRemovesAndTheNextIsCurrent()
{
    TestProgram program;
    program.makeFolders();
    program.start();
    program.show();
    program.form1()->PageControl1->setCurrentIndex(2);
    QVERIFY(bringUp(program.form1()));
    QListWidget* members = program.form1()->taxPage->memberList;
    // The names are put straight into the list, so the test needs no member files or selection
    // steps.
    members->addItems({QStringLiteral("Алиса"), QStringLiteral("Борис"), QStringLiteral("Вера")});
    members->setCurrentRow(1);
    members->setFocus(Qt::OtherFocusReason);

    // Removes Борис at row 1. Вера moves up from row 2 to row 1 and is current there, so pressing
    // Delete again goes on down the list.
    QTest::keyClick(members, Qt::Key_Delete);
    QCOMPARE(members->count(), 2);
    QCOMPARE(members->item(1)->text(), QStringLiteral("Вера"));
    QCOMPARE(members->currentRow(), 1);
    QTest::keyClick(members, Qt::Key_Delete); // the last one: the one before it is current
    QCOMPARE(members->count(), 1);
    // Row 1 no longer exists after Вера is gone, so the choice falls back to Алиса at row 0
    // instead of to no row at all.
    QCOMPARE(members->currentRow(), 0);
    // Delete acts at once here: neither press may bring up a message.
    QVERIFY(program.dialogs.messageTexts().isEmpty());
}

TEVRIN_TEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"

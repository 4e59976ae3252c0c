/*
 * Turns each named control into one line of text and compares two programs part by part, so that a
 * difference in content, selection, rights or editing fails the test. prepare() fills both folders
 * alike and starts the programs, step() performs one named action on one of them, and
 * makeEveryPart() runs on the first before the steps and on the second after them. The order is
 * essential: a part of the second program made too early would be compared with its like and prove
 * nothing.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "core/Cp1251.h"
#include "members/MemberProfile.h"
#include "staff/StaffAccounts.h"
#include "ui/AvailabilityButton.h"
#include "ui/DeferredPage.h"
#include "ui/StringGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <optional>

// The pages and windows made on first use must show what they would show had they been made
// at the start: two programs over the same folder go through the same steps, one with every
// part made before the steps, one with them made only after.

namespace {

// An unset flag gives an empty string that still takes its place in the joined line, so the later
// fields do not move.
QString flag(bool on, const char* name)
{
    return on ? QString::fromLatin1(name) : QString();
}

// What a user can see of one control, and whether they can use it.
QString stateOf(QWidget* control)
{
    QStringList parts{control->objectName(), flag(control->isEnabled(), "enabled")};
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        // The index and the text are both recorded, because in an editable box the text can differ
        // from the current item.
        parts << items.join(u'|') << QString::number(combo->currentIndex()) << combo->currentText();
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        // QListWidget is itself a QListView, so this branch has to come before the view's or it
        // would never be reached.
        for (int i = 0; i < list->count(); ++i)
            parts << list->item(i)->text() + flag(list->item(i)->isSelected(), "*");
        parts << QString::number(list->currentRow());
    } else if (auto* view = qobject_cast<QListView*>(control)) {
        // A list over a model: its rows and its pick, as an item list shows them.
        for (int i = 0; i < view->model()->rowCount(); ++i)
            parts << view->model()->index(i, 0).data().toString() + flag(view->selectionModel()->isRowSelected(i), "*");
        parts << QString::number(view->currentIndex().row());
    } else if (auto* grid = qobject_cast<StringGrid*>(control)) {
        for (const QStringList& row : grid->allRows())
            parts << row.join(u'|');
        parts << flag(grid->editingEnabled(), "editable");
    } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
        parts << date->date().toString(Qt::ISODate);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        parts << edit->text() << flag(edit->isReadOnly(), "read-only");
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        parts << memo->toPlainText() << flag(memo->isReadOnly(), "read-only");
    } else if (auto* button = qobject_cast<AvailabilityButton*>(control)) {
        // Recorded besides "enabled", so a button that is unavailable for another reason still
        // shows whether its rights match.
        parts << flag(button->allowed(), "allowed");
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        parts << label->text();
    }
    return parts.join(u' ');
}

QStringList stateOfAll(QWidget* part)
{
    QStringList states;
    for (QWidget* control : part->findChildren<QWidget*>()) {
        // Leaves out unnamed widgets and the "qt_" ones that Qt creates inside its own controls.
        // The others stay in the order findChildren() returns them, so both programs must also
        // create the controls of a part in the same order.
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(u"qt_"))
            states.append(stateOf(control));
    }
    return states;
}

QByteArray profileBytes(const QString& nick)
{
    MemberProfile profile;
    profile.setNick(nick);
    profile.setPasswordNumber(7);
    return profile.bytes();
}

} // namespace

class DeferredPartsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsMadeAtStart_data();
    void sameAsMadeAtStart();

private:
    // `asShown`: what the start leaves for after the first frame waits for it.
    void prepare(TestProgram& program, bool asShown = false) const;
    // A name it does not know does nothing. "next day" relies on this, as the calling loop turns
    // the day for both programs at once.
    void step(TestProgram& program, const QString& name) const;
    QByteArray m_staffSettings; // hashing is slow on purpose: made once
};

void DeferredPartsTest::initTestCase()
{
    StaffAccounts accounts;
    accounts.set(StaffRole::Moderator, QStringLiteral("Хранитель"), QStringLiteral("ключ-1"));
    m_staffSettings = accounts.format();
}

void DeferredPartsTest::prepare(TestProgram& program, bool asShown) const
{
    program.makeFolders();
    program.writeFile(QStringLiteral("\\staff.ini"), m_staffSettings);
    program.writeFile(QStringLiteral("\\soklan\\Ветер.txt"), profileBytes(QStringLiteral("Ветер")));
    program.writeFile(QStringLiteral("\\soklan\\Айва.txt"), profileBytes(QStringLiteral("Айва")));
    program.writeFile(QStringLiteral("\\zakazi\\21.12.2026Ветер.txt"), "Ветер\r\nРуда\r\n5\r\n\r\n");
    // The names and the values in kp.txt match by line: Руда has 1 and Кожа has 2.
    program.writeFile(QStringLiteral("\\database\\resi.txt"), toCp1251(QStringLiteral("Руда\r\nКожа\r\n")));
    program.writeFile(QStringLiteral("\\database\\kp.txt"), "1\r\n2\r\n");
    if (asShown)
        program.startAsShown();
    else
        program.start();
}

void DeferredPartsTest::step(TestProgram& program, const QString& name) const
{
    if (name == u"show") {
        program.show();
    } else if (name == u"refresh") {
        // Adds a member and an order before the click, so the refresh has something new to bring
        // in. A second refresh writes the same two files again, and they must not appear twice in
        // just one of the programs.
        program.writeFile(QStringLiteral("\\soklan\\Буря.txt"), profileBytes(QStringLiteral("Буря")));
        program.writeFile(QStringLiteral("\\zakazi\\22.12.2026Буря.txt"), "Буря\r\nКожа\r\n2\r\n\r\n");
        program.click(QStringLiteral("Button9"));
    } else if (name == u"moderator") {
        program.find<QLineEdit>("Edit20")->setText(QStringLiteral("Хранитель"));
        program.find<QLineEdit>("Edit21")->setText(QStringLiteral("ключ-1"));
        program.click(QStringLiteral("Button39"));
        program.waitForStaffSignIn();
    }
}

void DeferredPartsTest::sameAsMadeAtStart_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("as created") << QStringList{};
    QTest::newRow("shown") << QStringList{"show"};
    QTest::newRow("lists refreshed") << QStringList{"show", "refresh"};
    QTest::newRow("moderator") << QStringList{"show", "moderator"};
    QTest::newRow("the next day") << QStringList{"show", "next day"};
    // The last refresh runs after the day has turned, so lists are also read again on the later
    // date.
    QTest::newRow("everything") << QStringList{"show", "refresh", "moderator", "next day", "refresh"};
}

void DeferredPartsTest::sameAsMadeAtStart()
{
    QFETCH(QStringList, steps);
    TestProgram first, later;
    prepare(first);
    prepare(later, true);
    // From here the first program has all its parts, and each step reaches them directly; in the
    // second, what the steps did has to be handed over when a part is made.
    makeEveryPart(*first.windows);
    FixedRegional nextDay(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 23));
    // Once set, it holds the next day until the test ends, so the second program's parts are made
    // on 23 December and must still show the day of the first showing. nextDay is declared earlier
    // and therefore outlives it.
    std::optional<ScopedRegional> dayTurned;
    for (const QString& name : steps) {
        // What was made at the start shows the day the window was first shown.
        if (name == u"next day")
            dayTurned.emplace(nextDay);
        step(first, name);
        step(later, name);
    }
    // Makes sure that no step has built these pages on the way, or the comparison below would lose
    // its point.
    for (const char* page : {"TabSheet4", "TabSheet5", "TabSheet6", "TabSheet8"})
        QVERIFY2(!later.find<DeferredPage>(page)->isBuilt(), page);
    QVERIFY(!later.windows->form4.made());
    makeEveryPart(*later.windows);

    // The second program's state is the actual value and the first one's the expected value, which
    // is how a failure message labels them.
    for (const char* part : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5", "TabSheet6", "TabSheet8",
             "TForm2", "TForm4", "TForm6", "TForm7", "TForm8"})
        QCOMPARE(stateOfAll(later.find<QWidget>(part)), stateOfAll(first.find<QWidget>(part)));
    QTabWidget* pages = first.form1()->PageControl1;
    QTabWidget* laterPages = later.form1()->PageControl1;
    // The titles belong to the tab widget and not to the pages, so stateOfAll() does not cover
    // them.
    for (int i = 0; i < pages->count(); ++i)
        QCOMPARE(laterPages->tabText(i), pages->tabText(i));
}

TEVRIN_TEST_MAIN(DeferredPartsTest)
#include "test_deferred_parts.moc"

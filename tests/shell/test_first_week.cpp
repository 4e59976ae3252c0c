/*
 * Follows a new member's first steps through the window: creating an account, looking up a nick,
 * filling in an order and listing the members. init() gives each test a fresh, shown and active
 * program and cleanup() destroys it, so tests share no state and can run in any order. The steps
 * are clicks and keystrokes where focus or message boxes matter, and direct widget access where
 * only the layout is measured.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "ledgers/view/LedgerTab.h"
#include "members/MemberProfile.h"
#include "members/view/CreateAccountWindow.h"
#include "members/view/MembersTab.h"
#include "orders/view/OrdersTab.h"
#include "ui/ListBox.h"
#include "ui/StringGrid.h"
#include "ui/ModelListBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// What a new member meets in the first days, each seen through the window.
class FirstWeekTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void numberErrorStaysOverItsWindow();
    void focusGoesToThePasswordAfterCreating();
    void longStatusKeepsTheMeritColumns();
    void orderFormRowsStandTogether();
    void memberListTellsItsCount();

private:
    // Exists only between init() and cleanup(); widget pointers taken from it must not outlive the
    // test.
    std::unique_ptr<TestProgram> program;
};

void FirstWeekTest::init()
{
    program = std::make_unique<TestProgram>();
    program->makeFolders();
    program->start();
    program->form1()->setGeometry(20, 20, 1040, 680);
    program->show();
    program->form1()->activateWindow();
    // Focus is given only within an active window, so the focus test could not be relied on before
    // this.
    QVERIFY(QTest::qWaitForWindowActive(program->form1()));
}

void FirstWeekTest::cleanup()
{
    program.reset();
}

// The box comes back to the window it was shown from, not to the main window behind it.
void FirstWeekTest::numberErrorStaysOverItsWindow()
{
    program->click(QStringLiteral("Button2"));
    QWidget* window = program->windows->form2.get();
    QVERIFY(window->isVisible());
    auto* password = program->findIn<QLineEdit>(window, QStringLiteral("Edit2"));
    program->findIn<QLineEdit>(window, QStringLiteral("Edit1"))->setText(QStringLiteral("Новичок"));
    // Letters in the password make the number check fail on Button1. The box must name TForm2 as
    // its owner, and the window must stay open so that the entry can be corrected.
    QTest::keyClicks(password, QStringLiteral("abc"));
    QTest::mouseClick(program->findIn<QPushButton>(window, QStringLiteral("Button1")), Qt::LeftButton);
    QCOMPARE(program->dialogs.boxes.size(), 1);
    QCOMPARE(program->dialogs.last().ownerName, QStringLiteral("TForm2"));
    QVERIFY(window->isVisible());
}

void FirstWeekTest::focusGoesToThePasswordAfterCreating()
{
    auto* create = program->find<QPushButton>(QStringLiteral("Button2"));
    QTest::mouseClick(create, Qt::LeftButton);
    QWidget* window = program->windows->form2.get();
    program->findIn<QLineEdit>(window, QStringLiteral("Edit1"))->setText(QStringLiteral("Новичок"));
    QTest::keyClicks(program->findIn<QLineEdit>(window, QStringLiteral("Edit2")), QStringLiteral("123"));
    QTest::mouseClick(program->findIn<QPushButton>(window, QStringLiteral("Button1")), Qt::LeftButton);
    QCOMPARE(program->dialogs.last().text, QStringLiteral("Аккаунт Новичок создан. Введите пароль и нажмите \"Войти\"."));
    QVERIFY(!window->isVisible());
    auto* signInPassword = program->find<QLineEdit>(QStringLiteral("Edit2"));
    // Retries while events run, because focus may return to the main window only after the other
    // one has closed. This Edit2 is the sign-in field, not the one of the same name in TForm2.
    QTRY_COMPARE(program->form1()->focusWidget(), signInPassword);
    QCOMPARE(program->find<QLineEdit>(QStringLiteral("Edit1"))->text(), QStringLiteral("Новичок"));
}

void FirstWeekTest::longStatusKeepsTheMeritColumns()
{
    LedgerTab* tab = program->form1()->meritPage;
    program->form1()->PageControl1->setCurrentWidget(tab);
    QCoreApplication::processEvents();
    // Measured before the search, while the status is still short, so that any shift afterwards
    // comes from the long text.
    const int gridLeft = tab->meritGrid->x();
    const int buttonWidth = tab->openButton->width();
    tab->findEdit->setText(QStringLiteral("Гримбольд Железнобокий из гильдии кузнецов Адена"));
    QTest::keyClick(tab->findEdit, Qt::Key_Return);
    QVERIFY(tab->statusLabel->text().endsWith(QStringLiteral("не найден")));
    QCoreApplication::processEvents();
    QCOMPARE(tab->meritGrid->x(), gridLeft);
    QCOMPARE(tab->openButton->width(), buttonWidth);
    QVERIFY(tab->statusLabel->width() <= buttonWidth);
}

void FirstWeekTest::orderFormRowsStandTogether()
{
    OrdersTab* tab = program->form1()->TabSheet8();
    program->form1()->PageControl1->setCurrentWidget(tab);
    // Taller than init() set it, so there is spare height that a loose layout would spread between
    // the rows.
    program->form1()->resize(1040, 900);
    QCoreApplication::processEvents();
    const QList<QWidget*> rows = {tab->nickEdit, tab->itemBox, tab->quantityEdit, tab->noteEdit, tab->addOrderButton};
    for (int i = 1; i < rows.size(); ++i) {
        // bottom() is the last pixel inside a row, so touching rows have a gap of 1. A row at top
        // 0 with height 30 ends at 29; the next one at 35 gives 35 - 29 = 6, which passes.
        const int gap = rows[i]->geometry().top() - rows[i - 1]->geometry().bottom();
        QVERIFY2(gap <= 12, qPrintable(QStringLiteral("%1 px above row %2").arg(gap).arg(i)));
    }
}

void FirstWeekTest::memberListTellsItsCount()
{
    for (int i = 0; i < 120; ++i) {
        MemberProfile profile;
        // Padded to three digits, so 7 gives Член007 and the 120 file names are all different.
        const QString nick = QStringLiteral("Член%1").arg(i, 3, 10, QLatin1Char('0'));
        profile.setNick(nick);
        profile.setPasswordNumber(i);
        program->writeFile(QStringLiteral("\\soklan\\") + nick + QStringLiteral(".txt"), profile.bytes());
    }
    // The program was already running when the files were written, so the count of 120 shows that
    // this click reads the folder anew.
    program->click(QStringLiteral("Button9"));
    QCOMPARE(program->form1()->membersPage->memberList->count(), 120);
    const auto* count = program->find<QLabel>(QStringLiteral("ListBox1Count"));
    QVERIFY(count);
    QCOMPARE(count->text(), QStringLiteral("Соклановцев: 120"));
    QCOMPARE(program->find<QLabel>(QStringLiteral("ListBox1Label"))->text(), QStringLiteral("Список соклановцев"));
}

TEVRIN_TEST_MAIN(FirstWeekTest)

#include "test_first_week.moc"

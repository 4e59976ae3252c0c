/*
 * Works the order desk the way a user does: tests switch tabs, type an order, click buttons and
 * then look at the files in \zakazi, the list and the message boxes. An order is a text file of
 * four lines, nick, item, quantity and note, named after the date and the nick. Entering the
 * desk's tab refreshes the nick and the item names, so a test that signs in has to enter the tab
 * afterwards. Files that a test writes itself get into the list through a click on Button9.
 */
#include "support/TestMain.h"
#include "ui/ListItems.h"
#include "support/view/TestProgram.h"

#include "core/Cp1251.h"
#include "ui/AppContext.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The last value gets a line end too: lines({"A"}) is "A" and CRLF. Text is converted to code page
// 1251, so the result can be compared byte by byte with a file.
QByteArray lines(const QStringList& values, const char* lineEnd = "\r\n")
{
    QByteArray bytes;
    for (const QString& value : values)
        bytes += toCp1251(value) + lineEnd;
    return bytes;
}

class DeskFixture {
public:
    DeskFixture()
    {
        program.start();
        program.show();
        // Drops messages shown during the start, so that a test counts just those that its own
        // steps cause.
        program.dialogs.clear();
    }

    // Changes the state directly and leaves the nick field on the desk as it was; enterDesk() has
    // to follow for the field to show the nick.
    void signIn(const QString& nick) { program.form1()->context().state.signIn(nick); }

    void showTab(const char* name)
    {
        program.find<QTabWidget>("PageControl1")->setCurrentWidget(program.find<QWidget>(name));
    }
    void enterDesk()
    {
        // Selecting the tab that is already current sends no change signal, so the fixture leaves
        // for another tab first. This way a second call enters the desk again.
        showTab("TabSheet1");
        showTab("TabSheet8");
    }

    void fileOrder(const QString& item, const QString& quantity, const QString& note)
    {
        // The nick isn't a parameter, because an order carries the one that was picked up when the
        // tab was last entered.
        program.find<QComboBox>("ComboBox4")->setEditText(item);
        program.find<QLineEdit>("Edit29")->setText(quantity);
        program.find<QLineEdit>("Edit30")->setText(note);
        program.click("Button52");
    }

    QListWidget* orders() const { return program.find<QListWidget>("ListBox3"); }

    void selectOrder(const QString& name)
    {
        const QList<QListWidgetItem*> found = orders()->findItems(name, Qt::MatchExactly);
        // The name must be in the list exactly once, or the click below could hit the wrong row or
        // none.
        QCOMPARE(found.size(), 1);
        // The rectangle is in coordinates of the viewport, so the click has to go to the viewport
        // and not to the list itself.
        const QRect rect = orders()->visualItemRect(found[0]);
        QTest::mouseClick(orders()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QStringList shownOrder() const
    {
        // The order is that of the lines in the file: nick, item, quantity, note.
        return {program.find<QLabel>("Label57")->text(), program.find<QLabel>("Label59")->text(),
            program.find<QLabel>("Label61")->text(), program.find<QPlainTextEdit>("Memo5")->toPlainText()};
    }

    QStringList zakazi() const
    {
        // Folders are listed as well, since one test puts a folder among the orders. A missing
        // \zakazi gives an empty list.
        return QDir(program.path("\\zakazi")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    TestProgram program;
};

} // namespace

class OrderDeskTest : public QObject {
    Q_OBJECT
private slots:
    void orderWithoutSignIn();
    void secondOrderOfTheDayReplacesFirst();
    void nickRefreshedOnlyOnEnteringTab();
    void enteringLoadsCatalogueNames();
    void showOrder_data();
    void showOrder();
    void deleteOrder();
    void deleteFailure_data();
    void deleteFailure();
    void nameThatCannotBeAFileName_data();
    void nameThatCannotBeAFileName();
    void fileChangesRefusedWhileTransferRuns();
};

void OrderDeskTest::orderWithoutSignIn()
{
    DeskFixture desk;
    desk.enterDesk();

    desk.fileOrder("Кожа", "10", "к пятнице");

    QCOMPARE(desk.zakazi(), QStringList{"22.12.2026.txt"});
    // Without a nick the file name is the date alone. The nick's line is still written, empty, so
    // the item stays on the second line.
    QCOMPARE(desk.program.readFile("\\zakazi\\22.12.2026.txt"), lines({"", "Кожа", "10", "к пятнице"}));
    QCOMPARE(itemsOf(desk.orders()), QStringList{"22.12.2026.txt"});
    QVERIFY(desk.program.dialogs.boxes.isEmpty());
    // The form keeps its texts.
    QCOMPARE(desk.program.find<QLineEdit>("Edit29")->text(), QStringLiteral("10"));
}

void OrderDeskTest::secondOrderOfTheDayReplacesFirst()
{
    DeskFixture desk;
    desk.signIn("Ветер");
    desk.enterDesk();

    desk.fileOrder("Кожа", "10", "первый");
    // The same day and nick give the same file name, so this order overwrites the first, and the
    // list must not show the name twice. An empty quantity and note are accepted and stored as
    // empty lines.
    desk.fileOrder("Руда", "", "");

    QCOMPARE(desk.zakazi(), QStringList{"22.12.2026Ветер.txt"});
    QCOMPARE(desk.program.readFile("\\zakazi\\22.12.2026Ветер.txt"), lines({"Ветер", "Руда", "", ""}));
    QCOMPARE(desk.orders()->count(), 1);
}

void OrderDeskTest::nickRefreshedOnlyOnEnteringTab()
{
    DeskFixture desk;
    auto* nick = desk.program.find<QLineEdit>("Edit28");
    desk.enterDesk();
    QCOMPARE(nick->text(), QString());

    desk.signIn("Ветер");
    QCOMPARE(nick->text(), QString());
    // Signing in while the desk is open doesn't reach an order filed before the tab is entered
    // again: the file is named without the nick.
    desk.fileOrder("Кожа", "1", "");
    QCOMPARE(desk.zakazi(), QStringList{"22.12.2026.txt"});

    desk.enterDesk();
    QCOMPARE(nick->text(), QStringLiteral("Ветер"));
    QVERIFY(nick->isReadOnly());
}

void OrderDeskTest::enteringLoadsCatalogueNames()
{
    DeskFixture desk;
    auto* combo = desk.program.find<QComboBox>("ComboBox4");
    combo->addItem("прежний");
    desk.enterDesk();
    QCOMPARE(itemsOf(combo), QStringList{"прежний"}); // no catalogue: the items stay

    desk.program.writeFile("\\database\\resi.txt", lines({"Кожа", "Руда"}, "\n"));
    // The desk is still open, so the test has to leave it before it can enter again and load the
    // new catalogue.
    desk.showTab("TabSheet2");
    combo->setEditText("Кож");
    desk.showTab("TabSheet8");

    QCOMPARE(itemsOf(combo), (QStringList{"Кожа", "Руда"}));
    // Loading replaces the items but must neither select one nor complete the half-typed "Кож" to
    // "Кожа".
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), QStringLiteral("Кож"));
}

void OrderDeskTest::showOrder_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("four lines") << lines({"Ник", "Кожа", "10", "срочно"}) << QStringList{"Ник", "Кожа", "10", "срочно"};
    // Lines missing from the file are shown as empty texts, and no message appears; the empty file
    // below is the extreme case.
    QTest::newRow("two lines") << lines({"Ник", "Кожа"}) << QStringList{"Ник", "Кожа", "", ""};
    QTest::newRow("LF line ends, no final one") << QByteArray("A\nB\nC\nD") << QStringList{"A", "B", "C", "D"};
    QTest::newRow("0-byte file") << QByteArray() << QStringList{"", "", "", ""};
}

void OrderDeskTest::showOrder()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    DeskFixture desk;
    desk.program.writeFile("\\zakazi\\01.12.2026Ник.txt", file);
    desk.program.click("Button9"); // the members tab's refresh lists the order
    desk.showTab("TabSheet8");

    desk.selectOrder("01.12.2026Ник.txt");

    QCOMPARE(desk.shownOrder(), shown);
    QVERIFY(desk.program.dialogs.boxes.isEmpty());
}

void OrderDeskTest::deleteOrder()
{
    DeskFixture desk;
    desk.program.writeFile("\\zakazi\\a.txt", lines({"A", "Кожа", "1", "x"}));
    desk.program.writeFile("\\zakazi\\b.txt", lines({"B", "Руда", "2", "y"}));
    desk.program.click("Button9");
    desk.enterDesk();
    desk.selectOrder("a.txt");

    desk.program.click("Button53");

    QCOMPARE(desk.zakazi(), QStringList{"b.txt"});
    QCOMPARE(itemsOf(desk.orders()), QStringList{"b.txt"});
    // The deleted order's texts stay on view; just the file and its list entry go.
    QCOMPARE(desk.shownOrder(), (QStringList{"A", "Кожа", "1", "x"}));
    QVERIFY(desk.program.dialogs.boxes.isEmpty());

    // After the removal the remaining row must still lead to its own file.
    desk.selectOrder("b.txt");
    QCOMPARE(desk.shownOrder(), (QStringList{"B", "Руда", "2", "y"}));
}

void OrderDeskTest::deleteFailure_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing selected") << "none"
                                      << "List index out of bounds (-1)";
    // An empty message stands for no message box: a file that has already gone counts as deleted,
    // and its entry leaves the list.
    QTest::newRow("the file is already gone") << "gone" << QString();
    QTest::newRow("an entry that cannot be deleted") << "folder"
                                                     << "Не удалось удалить файл";
}

void OrderDeskTest::deleteFailure()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);
    DeskFixture desk;
    desk.program.writeFile("\\zakazi\\a.txt", lines({"A"}));
    // A folder named like an order, with another folder inside. It appears in the list, but
    // deleting it as a file fails.
    QVERIFY(QDir().mkpath(desk.program.path("\\zakazi\\b.txt\\inner")));
    desk.program.click("Button9");
    desk.enterDesk();
    // With "none" neither branch runs, so Button53 is clicked with nothing selected.
    if (situation == QLatin1String("gone")) {
        desk.selectOrder("a.txt");
        QVERIFY(QFile::remove(desk.program.path("\\zakazi\\a.txt")));
    } else if (situation == QLatin1String("folder")) {
        desk.selectOrder("b.txt"); // a folder: nothing to show
        QCOMPARE(desk.shownOrder(), (QStringList{"", "", "", ""}));
    }
    desk.program.dialogs.clear();

    desk.program.click("Button53");

    if (message.isEmpty()) {
        QVERIFY(desk.program.dialogs.boxes.isEmpty());
        QCOMPARE(itemsOf(desk.orders()), QStringList{"b.txt"});
    } else {
        QCOMPARE(desk.program.dialogs.boxes.size(), 1);
        QVERIFY2(desk.program.dialogs.last().text.startsWith(message), qPrintable(desk.program.dialogs.last().text));
        QCOMPARE(desk.program.dialogs.last().icon, BoxIcon::Error);
        // After a failed deletion both entries must still be on disk.
        QCOMPARE(desk.zakazi().size(), 2);
    }
}

void OrderDeskTest::nameThatCannotBeAFileName_data()
{
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("nick");
    // With this format the date reads 22/12/2026, and the slashes would split the file name into
    // folders.
    QTest::newRow("a slash in the date format") << "dd/MM/yyyy"
                                                << "Ветер";
    // Used as it stands, this nick would lead out of \zakazi, which is why the test also looks for
    // files in \database and the program's own folder.
    QTest::newRow("a backslash in the nick") << "dd.MM.yyyy"
                                             << "..\\..\\database\\news";
    QTest::newRow("a line break in the nick") << "dd.MM.yyyy"
                                              << "Ве\nтер";
}

void OrderDeskTest::nameThatCannotBeAFileName()
{
    QFETCH(QString, dateFormat);
    QFETCH(QString, nick);
    DeskFixture desk;
    FixedRegional regional(u',', dateFormat, QDate(2026, 12, 22));
    // Declared after regional and therefore destroyed before it, while the settings it refers to
    // still exist.
    ScopedRegional scope(regional);
    desk.signIn(nick);
    desk.enterDesk();

    desk.fileOrder("Кожа", "1", "");

    QCOMPARE(desk.program.dialogs.messageTexts(), QStringList{"Invalid filename."});
    QCOMPARE(desk.program.dialogs.last().icon, BoxIcon::Error);
    QVERIFY(desk.zakazi().isEmpty());
    QCOMPARE(QDir(desk.program.path("\\database")).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(desk.program.path("")).entryList(QDir::Files), QStringList());
}

void OrderDeskTest::fileChangesRefusedWhileTransferRuns()
{
    DeskFixture desk;
    desk.program.writeFile("\\zakazi\\a.txt", lines({"A"}));
    desk.program.click("Button9");
    desk.enterDesk();
    desk.selectOrder("a.txt");
    // Set after the order was selected, so the deletion is refused because of the transfer and not
    // for want of a selection.
    desk.program.form1()->context().transferRunning = true;

    desk.fileOrder("Кожа", "1", "");
    desk.program.click("Button53");

    QCOMPARE(desk.zakazi(), QStringList{"a.txt"});
    // Two messages, one for filing and one for deleting: each button has to check the flag itself.
    QCOMPARE(desk.program.dialogs.messageTexts(),
        (QStringList{QString::fromUtf8(TransferRunningText), QString::fromUtf8(TransferRunningText)}));
}

TEVRIN_TEST_MAIN(OrderDeskTest)
#include "test_order_desk.moc"

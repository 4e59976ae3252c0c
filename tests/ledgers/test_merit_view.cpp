/*
 * Drives the merit table through the running program and compares the order on screen, the order
 * the grid holds and the bytes in the file. Each test builds its own Program, which writes four
 * known entries before the start, so the expected orders can be spelled out in full. Sorting
 * belongs to the view: heading clicks change which row the model returns at each place, while the
 * grid's cells and the saved file keep the stored order. Model rows count from 0 without the
 * heading, grid rows from 1 below it.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "ledgers/view/LedgerTab.h"
#include "ledgers/MeritTable.h"
#include "shell/AccessLevels.h"
#include "ui/StringGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

// Checking balances on the merit table: sorted and searched on screen, stored as it was.
class MeritViewTest : public QObject {
    Q_OBJECT
private slots:
    void sortingLeavesTheSavedBytes_data();
    void sortingLeavesTheSavedBytes();
    void sortedViewEditsTheRightRows();
    void findNick();
    void numbersRightAligned();
};

namespace {

// Chosen so that a wrong comparison shows: by plain character codes Ёж would come first and
// lower-case алиса last, and as text 100 would sort before 5. The stored order matches none of the
// sorted ones.
const std::vector<MeritEntry> Entries = {{QStringLiteral("Боб"), 5.0, QStringLiteral("шлем")},
    {QStringLiteral("алиса"), 12.5, QString()}, {QStringLiteral("Вася"), -3.0, QStringLiteral("долг")},
    {QStringLiteral("Ёж"), 100.0, QString()}};

struct Program : TestProgram {
    Program()
    {
        makeFolders();
        // Written before start(), so the program finds the entries in place; no test here presses
        // an open button.
        writeFile(QStringLiteral("\\database\\tableKP.txt"), formatMeritTable(Entries));
        start();
        show();
        form1()->context().state.accessLevel = AccessLevels::Moderator;
        form1()->ApplyAccessLevel(AccessLevels::Moderator);
        form1()->PageControl1->setCurrentWidget(tab());
        // Lets pending layout run, so the heading sections have their sizes before clickHeading
        // works out where to click.
        QCoreApplication::processEvents();
    }
    LedgerTab* tab() const { return form1()->meritPage; }
    StringGrid* grid() const { return tab()->meritGrid; }

    void clickHeading(int column) const
    {
        QHeaderView* header = grid()->horizontalHeader();
        // The middle of the section keeps clear of its edges, where a press would start a resize
        // instead of a sort.
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }
    // Column 0 of every row as the user sees it, top to bottom.
    QStringList shownNicks() const
    {
        QStringList nicks;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            nicks.append(grid()->model()->index(row, 0).data().toString());
        return nicks;
    }
    void pickShownRow(int row) const { grid()->setCurrentIndex(grid()->model()->index(row, 0)); }
};

} // namespace

void MeritViewTest::sortingLeavesTheSavedBytes_data()
{
    // Clicks on one heading step through ascending, descending and unsorted. The empty string
    // ending each list is the blank row for a new entry.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nick, ascending") << 0 << 1 << QStringList{"алиса", "Боб", "Вася", "Ёж", ""};
    QTest::newRow("nick, descending") << 0 << 2 << QStringList{"Ёж", "Вася", "Боб", "алиса", ""};
    QTest::newRow("points by value") << 1 << 1 << QStringList{"Вася", "Боб", "алиса", "Ёж", ""};
    QTest::newRow("points, largest first") << 1 << 2 << QStringList{"Ёж", "алиса", "Боб", "Вася", ""};
    QTest::newRow("third click: as stored") << 1 << 3 << QStringList{"Боб", "алиса", "Вася", "Ёж", ""};
}

void MeritViewTest::sortingLeavesTheSavedBytes()
{
    QFETCH(int, column);
    QFETCH(int, clicks);
    QFETCH(QStringList, shown);
    Program program;
    const QByteArray before = program.readFile(QStringLiteral("\\database\\tableKP.txt"));
    for (int click = 0; click < clicks; ++click)
        program.clickHeading(column);
    QCOMPARE(program.shownNicks(), shown);
    // The grid keeps the file's order; the empty last row stays at the bottom of the view.
    QCOMPARE(program.grid()->cell(0, 1), QStringLiteral("Боб"));
    // Button12 writes the table back. Had the sort reached the grid, the entries would go out in
    // another order and the bytes would differ.
    program.click(QStringLiteral("Button12"));
    QCOMPARE(program.readFile(QStringLiteral("\\database\\tableKP.txt")), before);
}

void MeritViewTest::sortedViewEditsTheRightRows()
{
    Program program;
    program.clickHeading(1);
    program.clickHeading(1); // largest first: Ёж, алиса, Боб, Вася
    // Shown row 1 is алиса with 12.5. Button6 removes the picked entry, and the other three keep
    // their largest-first order.
    program.pickShownRow(1);
    program.click(QStringLiteral("Button6"));
    QCOMPARE(program.shownNicks(), QStringList({"Ёж", "Боб", "Вася", ""}));

    // Typing into the empty last row opens the next one, still at the bottom.
    StringGrid* grid = program.grid();
    // Three entries remain, so model row 3 is the blank one. Both cells can use the same row
    // number because an edit does not sort the view again: with 1 point, Новичок would otherwise
    // move above Вася with -3.
    grid->model()->setData(grid->model()->index(3, 0), QStringLiteral("Новичок"));
    grid->model()->setData(grid->model()->index(3, 1), QStringLiteral("1"));
    QCOMPARE(program.shownNicks(), QStringList({"Ёж", "Боб", "Вася", "Новичок", ""}));

    program.click(QStringLiteral("Button12"));
    std::vector<MeritEntry> stored = readMeritTable(program.path(QStringLiteral("\\database\\tableKP.txt"))).entries;
    QStringList nicks;
    for (const MeritEntry& entry : stored)
        nicks.append(entry.nick);
    // The file keeps the stored order, not the one on screen, and the new entry goes to the end.
    QCOMPARE(nicks, QStringList({"Боб", "Вася", "Ёж", "Новичок"}));
}

void MeritViewTest::findNick()
{
    Program program;
    program.clickHeading(0);
    // Nothing is selected at first, so the rows checked below come from the search alone.
    program.grid()->setCurrentIndex(QModelIndex());
    program.grid()->setFocus();
    QTest::keyClick(program.grid(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit* find = program.tab()->findEdit;
    QCOMPARE(QApplication::focusWidget(), find);
    // QTest::keyClicks passes characters through Latin-1, which has no Cyrillic, so the letter is
    // sent as the text of an unknown key.
    for (QChar c : QStringLiteral("С"))
        QTest::sendKeyEvent(QTest::Click, find, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(find, Qt::Key_Return);
    // Letter case ignored, part of a nick is enough; the next Enter goes on to the next match.
    QCOMPARE(program.grid()->selectedRow(), 2); // "алиса"
    // selectedRow counts in grid order with the heading as 0. "С" occurs in алиса (2) and Вася
    // (3), after which the search wraps round to 2.
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(program.grid()->selectedRow(), 3); // "Вася"
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(program.grid()->selectedRow(), 2);

    // A search without a match leaves the selection where it was and names the word in the status
    // line.
    find->setText(QStringLiteral("Зорро"));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(program.grid()->selectedRow(), 2);
    QCOMPARE(program.tab()->statusLabel->text(), QStringLiteral("Статус: ник \"Зорро\" не найден"));
}

void MeritViewTest::numbersRightAligned()
{
    Program program;
    const QAbstractItemModel* model = program.grid()->model();
    // The role holds combined flags, so the checks mask out AlignRight rather than compare the
    // whole value.
    const auto alignment = [&](int column) {
        return Qt::Alignment(model->index(0, column).data(Qt::TextAlignmentRole).toInt());
    };
    QVERIFY(alignment(1) & Qt::AlignRight);
    QVERIFY(!(alignment(0) & Qt::AlignRight));
    QVERIFY(!(alignment(2) & Qt::AlignRight));
}

TEVRIN_TEST_MAIN(MeritViewTest)
#include "test_merit_view.moc"

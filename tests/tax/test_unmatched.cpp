// The unmatched-resources window: its empty table, saving and opening its three-line file.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include "tax/MeritCounting.h"

#include <QDir>

namespace {

// Clears the table first, so the window holds exactly the given rows whatever was there before.
// The rows then go in one at a time, in list order.
void fillTable(UnmatchedResources* window, const QList<UnmatchedResource>& rows)
{
    window->emptyTable();
    for (const UnmatchedResource& row : rows)
        window->appendRow(row);
}

} // namespace

class UnmatchedTest : public QObject {
    Q_OBJECT
private slots:
    // Each test starts a TaxTestProgram of its own, so no rows, files or queued dialog answers
    // carry over from one test to the next.
    void settingsButtonShowsAnEmptyTable();
    void rowsAddedKeepTheCurrentCell();
    void saveAndOpenAgain();
    void saveEmptyTable();
    void saveCancelled();
    void saveWhereNoFileCanBeMade();
    void openFiles_data();
    void openFiles();
    void openMissingFile();
};

void UnmatchedTest::settingsButtonShowsAnEmptyTable()
{
    TaxTestProgram program;
    program.startShown();
    UnmatchedResources* window = program.unmatched();
    QCOMPARE(window->windowTitle(), QStringLiteral("Ресурсы, которые я не нашла в списке"));
    const QStringList headings = {QStringLiteral("Ник соклановца"), QStringLiteral("Ресурс"),
        QStringLiteral("Количество")};
    QCOMPARE(window->unmatchedGrid->rowCells(0), headings);
    QVERIFY(!window->unmatchedGrid->editingEnabled());
    fillTable(window, {{QStringLiteral("Алиса"), QStringLiteral("Руда"), QStringLiteral("3")}});
    // The headings are blanked and a row is left in the table, so the checks after the click can
    // only pass if Button56 both restores the headings and empties the rows.
    window->unmatchedGrid->setHeadings({QString(), QString(), QString()});

    program.click(QStringLiteral("Button56"));
    QVERIFY(window->isVisible());
    // The count includes the heading row: an empty table is the headings at row 0 plus one blank
    // row, hence 2.
    QCOMPARE(window->unmatchedGrid->rowCount(), 2);
    QCOMPARE(window->unmatchedGrid->rowCells(0), headings);
    QCOMPARE(window->unmatchedGrid->rowCells(1), QStringList({QString(), QString(), QString()}));
}

// A counting adds its rows at once; the cell the user was on stays current and selected.
void UnmatchedTest::rowsAddedKeepTheCurrentCell()
{
    TaxTestProgram program;
    program.startShown();
    StringGrid* grid = program.unmatched()->unmatchedGrid;
    program.unmatched()->appendRows({{QStringLiteral("Алиса"), QStringLiteral("Руда"), QStringLiteral("3")}});
    // The cell is made current between the two additions, because it is the second one, two rows
    // in a single call, that must not move it.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    program.unmatched()->appendRows({{QStringLiteral("Боб"), QStringLiteral("Кожа"), QStringLiteral("2")},
        {QStringLiteral("Вера"), QStringLiteral("Мех"), QStringLiteral("1")}});
    // One heading row, three entries and the blank row at the end make 5, and the third entry
    // therefore sits at row 3.
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->rowCells(3), QStringList({QStringLiteral("Вера"), QStringLiteral("Мех"), QStringLiteral("1")}));
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->currentIndex().column(), 1);
    // The current index and the selection are separate states in Qt, so the selection gets a check
    // of its own.
    QVERIFY(grid->selectionModel()->isSelected(grid->currentIndex()));
}

void UnmatchedTest::saveAndOpenAgain()
{
    TaxTestProgram program;
    program.startShown();
    UnmatchedResources* window = program.unmatched();
    // The middle row has no nick. It must be missing from the saved file while the rows on both
    // sides of it survive.
    fillTable(window, {{QStringLiteral("Алиса"), QStringLiteral("Руда"), QStringLiteral("3")},
                          {QString(), QStringLiteral("Без ника"), QStringLiteral("1")},
                          {QStringLiteral("Боб"), QStringLiteral("Кожа"), QStringLiteral("-2")}});
    const QString file = program.path(QStringLiteral("\\лишние.txt"));
    // The answer has to be queued before the click, since the file dialog is answered while the
    // click is being handled.
    program.dialogs.fileAnswers.enqueue(file);
    program.clickIn(window, QStringLiteral("Button1"));
    QCOMPARE(program.dialogs.last().text, QStringLiteral("SaveDialog1"));
    // Each saved row is three lines, nick, resource and quantity, ended by CRLF and encoded in
    // cp1251. Neither the row without a nick nor the blank last row leaves any lines, and "-2" is
    // written as it stands.
    QCOMPARE(program.readFile(QStringLiteral("\\лишние.txt")),
        toCp1251(QStringLiteral("Алиса\r\nРуда\r\n3\r\nБоб\r\nКожа\r\n-2\r\n")));

    // Emptied so that the rows compared below can only have come from the file.
    window->emptyTable();
    program.dialogs.fileAnswers.enqueue(file);
    program.clickIn(window, QStringLiteral("Button2"));
    QCOMPARE(program.dialogs.last().text, QStringLiteral("OpenDialog1"));
    QCOMPARE(program.dialogs.last().ownerName, QStringLiteral("TForm1"));
    // A row is shown as its cells joined by "|", without the headings, so "||" is the blank row
    // that ends the table.
    QCOMPARE(TaxTestProgram::rowsOf(window->unmatchedGrid),
        QStringList({QStringLiteral("Алиса|Руда|3"), QStringLiteral("Боб|Кожа|-2"), QStringLiteral("||")}));
    QCOMPARE(program.dialogs.messageTexts(), QStringList());
}

void UnmatchedTest::saveEmptyTable()
{
    TaxTestProgram program;
    program.startShown();
    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\empty")));
    program.clickIn(program.unmatched(), QStringLiteral("Button1"));
    QVERIFY(program.exists(QStringLiteral("\\empty")));
    // The file is still created when there is nothing to save, and the blank row adds not even a
    // line end to it.
    QCOMPARE(program.readFile(QStringLiteral("\\empty")).size(), 0);
}

void UnmatchedTest::saveCancelled()
{
    TaxTestProgram program;
    program.startShown();
    fillTable(program.unmatched(), {{QStringLiteral("Алиса"), QStringLiteral("Руда"), QStringLiteral("3")}});
    // With no file answer queued the save dialog counts as cancelled: no file appears in the
    // program's folder and no message is shown.
    program.clickIn(program.unmatched(), QStringLiteral("Button1"));
    QCOMPARE(QDir(program.folder.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(program.dialogs.messageTexts(), QStringList());
}

void UnmatchedTest::saveWhereNoFileCanBeMade()
{
    TaxTestProgram program;
    program.startShown();
    // The folder in this path does not exist, so the file cannot be created. The user must get
    // exactly one message about it.
    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\no such folder\\x.txt")));
    program.clickIn(program.unmatched(), QStringLiteral("Button1"));
    QCOMPARE(program.dialogs.messageTexts(), QStringList({QStringLiteral("Invalid filename.")}));
}

void UnmatchedTest::openFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    // Lines are taken in threes. The first three make "a|b|c", and the leftover "d" starts a row
    // whose other two cells stay empty, "d||".
    QTest::newRow("four lines") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << QStringList({"a|b|c", "d||", "||"});
    // An empty first line still counts as the nick, so the row is "|b|c" and the later lines do
    // not shift up by one.
    QTest::newRow("empty nick line") << QByteArray("\r\nb\r\nc\r\n") << QStringList({"|b|c", "||"});
    // A bare LF separates lines just as CRLF does, and the last line counts without a line end.
    QTest::newRow("LF only, no final line end") << QByteArray("a\nb\nc") << QStringList({"a|b|c", "||"});
    QTest::newRow("empty file") << QByteArray() << QStringList({"||"});
}

void UnmatchedTest::openFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    TaxTestProgram program;
    program.writeFile(QStringLiteral("\\u.txt"), file);
    program.startShown();
    UnmatchedResources* window = program.unmatched();
    // A row already in the window must be gone after opening: the file replaces the table and is
    // not added to it.
    fillTable(window, {{QStringLiteral("от подсчёта"), QStringLiteral("Руда"), QStringLiteral("3")}});
    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\u.txt")));
    program.clickIn(window, QStringLiteral("Button2"));
    QVERIFY(window->isVisible());
    QCOMPARE(TaxTestProgram::rowsOf(window->unmatchedGrid), rows);

    // a row with an empty nick is left out when the table is saved again
    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\again.txt")));
    program.clickIn(window, QStringLiteral("Button1"));
    // The expected file is built from the expected rows. "d||" splits into "d" and two empty
    // parts, giving "d" and two empty lines, while "|b|c" and the blank "||" start with the
    // separator and are skipped. The rows are plain ASCII, so UTF-8 gives the same bytes as
    // cp1251.
    QByteArray expected;
    for (const QString& row : rows)
        if (!row.startsWith(u'|'))
            expected += row.split(u'|').join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    QCOMPARE(program.readFile(QStringLiteral("\\again.txt")), expected);
}

void UnmatchedTest::openMissingFile()
{
    TaxTestProgram program;
    program.startShown();
    UnmatchedResources* window = program.unmatched();
    fillTable(window, {{QStringLiteral("Алиса"), QStringLiteral("Руда"), QStringLiteral("3")}});
    program.dialogs.fileAnswers.enqueue(program.path(QStringLiteral("\\missing.txt")));
    program.clickIn(window, QStringLiteral("Button2"));
    QCOMPARE(program.dialogs.messageTexts(), QStringList({QStringLiteral("File not found.")}));
    // The row filled in above is gone although the open failed, so a missing file leaves an empty
    // table and not the old one.
    QCOMPARE(TaxTestProgram::rowsOf(window->unmatchedGrid), QStringList({QStringLiteral("||")}));
}

// The test class is declared in this source file with Q_OBJECT, so the moc output has to be
// included here, after the class.
TEVRIN_TEST_MAIN(UnmatchedTest)
#include "test_unmatched.moc"

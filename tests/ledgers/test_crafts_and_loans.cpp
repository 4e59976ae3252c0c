/*
 * Runs the main window inside a test program and checks how two tabs keep a grid in a CP1251 text
 * file, one cell per line with nothing between entries. A test takes the table's name from its
 * data row, tableTab turns it into widget names, file path and headings, and TablesFixture fills
 * the inputs and presses the buttons. Expected files come from fileOf, expected grids from entry
 * and withEmptyLastRow. Dialogs are recorded, so a test that opens over unsaved entries queues its
 * answer before pressing the button.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "core/Cp1251.h"
#include "shell/MainWindow.h"
#include "ui/AppContext.h"
#include "ui/DatePicker.h"
#include "ui/StringGrid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// The crafts and loans tabs keep their grids in line files the same way; every case runs on both.
namespace {

// Widget object names and the file path, which tell one tab from the other. The tests find the
// widgets by these names, so a widget renamed in the window has to be renamed here too.
struct TableTab {
    QString grid;
    QString file;
    QString addButton;
    QString deleteButton;
    QString openButton;
    QString saveButton;
    QString datePicker;
    QString memberCombo;
    QStringList edits; // the free-text inputs, in column order after the nick
    // In column order. They also supply the column name quoted in the line break message, so
    // headings[2] must stay the first free-text column.
    QStringList headings;

    // Date and nick come first in both tables, then one column for each edit: 2 + 2 = 4 for crafts
    // and 2 + 3 = 5 for loans. This is also the number of lines an entry takes in the file.
    int columns() const { return 2 + static_cast<int>(edits.size()); }
};

// Any name other than crafts gives the loans table, so a mistyped name would quietly test loans.
// The tables are function statics, which lets callers keep the returned reference.
const TableTab& tableTab(const QString& name)
{
    static const TableTab crafts{"StringGrid3", "\\database\\zakaz.txt", "Button27", "Button28", "Button29", "Button30",
        "DateTimePicker1", "ComboBox2", {"Edit3", "Edit27"}, {"Дата", "Ник", "Описание заказа", "Количество КП"}};
    static const TableTab loans{"StringGrid4", "\\database\\zaym.txt", "Button33", "Button34", "Button35", "Button36",
        "DateTimePicker2", "ComboBox3", {"Edit22", "Edit23", "Edit24"},
        {"Дата", "Ник", "Количество", "Еденица", "Коммент"}};
    return name == QLatin1String("crafts") ? crafts : loans;
}

using Rows = QList<QStringList>;

// Ends each line with lineEnd, the last one too, so an empty list gives zero bytes. Entries are
// joined before the call: two crafts entries make one list of 8 lines.
QByteArray fileOf(const QStringList& lines, const char* lineEnd = "\r\n")
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toCp1251(line) + lineEnd;
    return bytes;
}

// Pads with empty cells, or cuts, to the table's width: a date and a nick become four cells for
// crafts and five for loans. Without the padding, the expected file would lack the lines of the
// empty cells.
QStringList entry(const TableTab& tab, const QStringList& cells)
{
    QStringList padded = cells;
    padded.resize(tab.columns());
    return padded;
}

// Every row below the heading, the empty last row included.
Rows gridRows(StringGrid* grid)
{
    Rows rows;
    for (int row = 1; row < grid->rowCount(); ++row)
        rows.push_back(grid->rowCells(row));
    return rows;
}

// Takes the rows by value, so the caller's list stays as it was. The grid keeps a blank row after
// its entries, and saving leaves that row out of the file.
Rows withEmptyLastRow(const TableTab& tab, Rows rows)
{
    rows.push_back(QStringList(tab.columns(), QString()));
    return rows;
}

// Starts and shows the program for one table and drives it through its widgets, as a user would.
// Each test builds its own, so no grid content or recorded dialog carries over from another data
// row.
class TablesFixture {
public:
    explicit TablesFixture(const QString& table) : tab(tableTab(table))
    {
        program.start();
        program.show();
        // Boxes recorded while starting are dropped, so the counts in the tests begin with the
        // test's own actions.
        program.dialogs.clear();
    }

    StringGrid* grid() const { return program.find<StringGrid>(tab.grid); }

    // Buttons that only staff may use are enabled as the staff sign-in would.
    void press(const QString& button)
    {
        program.find<QPushButton>(button)->setEnabled(true);
        program.click(button);
    }

    // Enters one entry through the inputs. texts.value(i) gives an empty string past the end of
    // the list, which clears what an earlier entry left in that input. Texts beyond the table's
    // edits are ignored, so a third text reaches loans but not crafts.
    void add(QDate date, const QString& nick, const QStringList& texts)
    {
        program.find<DatePicker>(tab.datePicker)->setDate(date);
        program.find<QComboBox>(tab.memberCombo)->setEditText(nick);
        for (int i = 0; i < tab.edits.size(); ++i)
            program.find<QLineEdit>(tab.edits[i])->setText(texts.value(i));
        press(tab.addButton);
    }

    // The exact count comes first: a second box, such as an error beside the success message,
    // fails here before last() is looked at.
    void checkSuccessBoxOnly() const
    {
        QCOMPARE(program.dialogs.boxes.size(), 1);
        const RecordingDialogs::Box& box = program.dialogs.last();
        QCOMPARE(box.caption, QStringLiteral("Сохранение"));
        QCOMPARE(box.text, QStringLiteral("Сохранение произошло успешно"));
        QCOMPARE(box.icon, BoxIcon::Information);
        QCOMPARE(box.ownerName, QStringLiteral("TForm1"));
    }

    // Refers to a static inside tableTab, so it outlives the fixture.
    const TableTab& tab;
    TestProgram program;
};

void addTableColumn()
{
    QTest::addColumn<QString>("table");
}

// Runs a test once per table. The values must match the names that tableTab compares, while the
// row tags only label the output.
void addTableRows()
{
    addTableColumn();
    QTest::newRow("crafts") << QStringLiteral("crafts");
    QTest::newRow("loans") << QStringLiteral("loans");
}

} // namespace

// Qt Test pairs each test slot with the slot of the same name ending in _data, which supplies its
// columns. Tests that need just the table share addTableRows; the others declare further columns
// themselves.
class CraftsAndLoansTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripWithEmptyCells_data() { addTableRows(); }
    void roundTripWithEmptyCells();
    void saveWithNoEntryWritesZeroBytes_data() { addTableRows(); }
    void saveWithNoEntryWritesZeroBytes();
    void rowWithEmptiedDateIsNotStored_data() { addTableRows(); }
    void rowWithEmptiedDateIsNotStored();
    void openReadsFile_data();
    void openReadsFile();
    void extraEmptyLineIsDroppedByNextSave_data() { addTableRows(); }
    void extraEmptyLineIsDroppedByNextSave();
    void deleteRow_data();
    void deleteRow();
    void openWithFileMissingKeepsGrid_data() { addTableRows(); }
    void openWithFileMissingKeepsGrid();
    void saveFailureShowsNoSuccess_data();
    void saveFailureShowsNoSuccess();
    void saveStopsAtALineBreakAndShowsItsCell_data() { addTableRows(); }
    void saveStopsAtALineBreakAndShowsItsCell();
    void saveRefusedWhileTransferRuns_data() { addTableRows(); }
    void saveRefusedWhileTransferRuns();
};

void CraftsAndLoansTest::roundTripWithEmptyCells()
{
    QFETCH(QString, table);
    TablesFixture fixture(table);
    const TableTab& tab = fixture.tab;
    // A file in this folder makes Ветер a member, whom the combo must list after the opening
    // further down.
    fixture.program.writeFile("\\soklan\\Ветер.txt", QByteArray(1, 'x'));

    // An entry with neither nick nor texts is still stored because it has a date, and its empty
    // cells must come out as empty lines.
    fixture.add(QDate(2026, 3, 5), QString(), {});
    fixture.add(QDate(2026, 12, 31), "Ветер", {"Меч «Кровь»", "12,5", "за квест"});
    // The inputs keep their values, so the same entry can go in again at once.
    QCOMPARE(fixture.program.find<QLineEdit>(tab.edits[0])->text(), QStringLiteral("Меч «Кровь»"));

    const QStringList first = entry(tab, {"05.03.2026"});
    // The five cells are cut to the table's width: crafts keeps four and loses the last text,
    // loans keeps all five.
    const QStringList second =
        entry(tab, QStringList{"31.12.2026", "Ветер", "Меч «Кровь»", "12,5", "за квест"}.mid(0, tab.columns()));
    QCOMPARE(gridRows(fixture.grid()), withEmptyLastRow(tab, {first, second}));

    fixture.press(tab.saveButton);
    // first + second is one flat list of lines, 8 for crafts and 10 for loans. Nothing marks where
    // an entry ends, so the line count alone keeps the entries apart.
    QCOMPARE(fixture.program.readFile(tab.file), fileOf(first + second));
    fixture.checkSuccessBoxOnly();

    // What reaches the grid after opening is the file, not what the grid held before.
    fixture.add(QDate(2026, 1, 1), "Лишний", {});
    // Blanks the first heading cell, so the heading check below passes only if opening writes the
    // headings again.
    fixture.grid()->setCell(0, 0, QString());
    // The extra entry is unsaved, so opening asks about it; discarding lets the file replace the
    // grid.
    fixture.program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard);
    fixture.press(tab.openButton);
    QCOMPARE(gridRows(fixture.grid()), withEmptyLastRow(tab, {first, second}));
    QCOMPARE(fixture.grid()->rowCells(0), tab.headings);
    // Opening lists the members afresh, in both member combos.
    QCOMPARE(fixture.program.find<QComboBox>(tab.memberCombo)->itemText(0), QStringLiteral("Ветер"));
}

void CraftsAndLoansTest::saveWithNoEntryWritesZeroBytes()
{
    QFETCH(QString, table);
    TablesFixture fixture(table);
    // An old entry in the file shows that saving replaces the contents even when there is nothing
    // to write.
    fixture.program.writeFile(fixture.tab.file, fileOf(entry(fixture.tab, {"01.01.2026", "Старый"})));

    fixture.press(fixture.tab.saveButton);

    // Checked apart from the contents, so that a deleted file is not taken for an empty one.
    QVERIFY(fixture.program.exists(fixture.tab.file));
    QCOMPARE(fixture.program.readFile(fixture.tab.file), QByteArray());
    fixture.checkSuccessBoxOnly();
}

// The date decides whether a row is stored: the first row still has a nick and a text, but it is
// left out of the file once its date is emptied.
void CraftsAndLoansTest::rowWithEmptiedDateIsNotStored()
{
    QFETCH(QString, table);
    TablesFixture fixture(table);
    const TableTab& tab = fixture.tab;
    fixture.add(QDate(2026, 2, 1), "Первый", {"описание"});
    fixture.add(QDate(2026, 2, 2), "Второй", {});

    // In-place editing, as the staff levels allow it.
    StringGrid* grid = fixture.grid();
    grid->setEditingEnabled(true);
    // The model does not count the heading, so index row 0 is grid row 1, the first entry.
    QVERIFY(grid->model()->setData(grid->model()->index(0, 0), QString(), Qt::EditRole));
    fixture.press(tab.saveButton);

    QCOMPARE(fixture.program.readFile(tab.file), fileOf(entry(tab, {"02.02.2026", "Второй"})));
}

void CraftsAndLoansTest::openReadsFile_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Rows>("expected");

    for (const QString& table : {QStringLiteral("crafts"), QStringLiteral("loans")}) {
        const TableTab& tab = tableTab(table);
        const int n = tab.columns();
        QStringList one;
        QStringList two;
        for (int column = 0; column < n; ++column) {
            // Distinct texts such as а0, а1 and б0 reveal a shift by a single line, which equal
            // texts would hide.
            one.append(QStringLiteral("а%1").arg(column));
            two.append(QStringLiteral("б%1").arg(column));
        }
        const QByteArray name = table.toLatin1();

        // An empty file is a valid table with no entries, so the blank last row is all that
        // remains.
        QTest::newRow(name + ": empty file") << table << QByteArray() << withEmptyLastRow(tab, {});
        QTest::newRow(name + ": two entries") << table << fileOf(one + two) << withEmptyLastRow(tab, {one, two});
        QTest::newRow(name + ": LF line ends only")
            << table << fileOf(one + two, "\n") << withEmptyLastRow(tab, {one, two});
        // The second entry has its first two cells only; the missing ones are read as empty and
        // the entry is kept.
        QTest::newRow(name + ": last entry cut short")
            << table << fileOf(one + two.mid(0, 2)) << withEmptyLastRow(tab, {one, entry(tab, two.mid(0, 2))});
        // chopped(2) takes off the final CR LF, so the last cell ends with the file itself and
        // must still be read.
        QTest::newRow(name + ": last line without line end")
            << table << fileOf(one).chopped(2) << withEmptyLastRow(tab, {one});
        // The extra line starts an entry of its own whose cells are all empty, hence two blank
        // rows at the end.
        QTest::newRow(name + ": an extra empty line") << table << fileOf(one) + "\r\n"
                                                      << withEmptyLastRow(tab, {one, QStringList(n, QString())});
    }
}

void CraftsAndLoansTest::openReadsFile()
{
    QFETCH(QString, table);
    QFETCH(QByteArray, file);
    QFETCH(Rows, expected);
    TablesFixture fixture(table);
    // An entry already in the grid lets the empty file case prove that opening clears old rows.
    fixture.add(QDate(2026, 1, 1), "Был", {});
    fixture.program.writeFile(fixture.tab.file, file);
    fixture.program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard); // the added entry was never saved

    fixture.press(fixture.tab.openButton);

    QCOMPARE(gridRows(fixture.grid()), expected);
    QVERIFY(fixture.program.dialogs.messageTexts().isEmpty());
}

// Opening turns the extra line into a row with an empty date, and saving skips rows without a
// date, so the file returns to exactly one entry.
void CraftsAndLoansTest::extraEmptyLineIsDroppedByNextSave()
{
    QFETCH(QString, table);
    TablesFixture fixture(table);
    const QByteArray entryLines = fileOf(entry(fixture.tab, {"01.01.2026", "Ник"}));
    fixture.program.writeFile(fixture.tab.file, entryLines + "\r\n");

    fixture.press(fixture.tab.openButton);
    fixture.press(fixture.tab.saveButton);

    QCOMPARE(fixture.program.readFile(fixture.tab.file), entryLines);
}

void CraftsAndLoansTest::deleteRow_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("nicks");    // entries added first
    QTest::addColumn<QList<int>>("deletions"); // rows selected and deleted in turn; 0 is the last row
    QTest::addColumn<QString>("addedAfter");   // an entry added after deleting, if any
    QTest::addColumn<QStringList>("expected"); // column 1 of every row below the heading

    for (const char* table : {"crafts", "loans"}) {
        const QByteArray name(table);
        const QString key = QString::fromLatin1(table);
        // The first deletion takes the blank last row and leaves the entry alone in the grid. The
        // second must then change nothing, because the last remaining row is kept.
        QTest::newRow(name + ": heading and one row holding an entry")
            << key << QStringList{"A"} << QList<int>{0, 1} << QString() << QStringList{"A"};
        QTest::newRow(name + ": middle of three")
            << key << QStringList{"A", "B", "C"} << QList<int>{2} << QString() << QStringList{"A", "C", ""};
        // With the blank row gone, the next entry must go below B and not over it, and a new blank
        // row has to follow.
        QTest::newRow(name + ": the empty last row, then an entry")
            << key << QStringList{"A", "B"} << QList<int>{0} << QStringLiteral("C") << QStringList{"A", "B", "C", ""};
    }
}

void CraftsAndLoansTest::deleteRow()
{
    QFETCH(QString, table);
    QFETCH(QStringList, nicks);
    QFETCH(QList<int>, deletions);
    QFETCH(QString, addedAfter);
    QFETCH(QStringList, expected);
    TablesFixture fixture(table);
    StringGrid* grid = fixture.grid();
    for (const QString& nick : nicks)
        fixture.add(QDate(2026, 1, 1), nick, {});

    for (int row : deletions) {
        // The last row is looked up at each step, because an earlier deletion may have moved it.
        grid->setSelectedRow(row == 0 ? grid->rowCount() - 1 : row);
        fixture.press(fixture.tab.deleteButton);
    }
    if (!addedAfter.isEmpty())
        fixture.add(QDate(2026, 1, 2), addedAfter, {});

    QStringList column1;
    for (const QStringList& row : gridRows(grid))
        column1.append(row[1]);
    QCOMPARE(column1, expected);
}

// No save answer is queued, although the grid holds an unsaved entry: with no file to read,
// opening is expected to leave the grid alone and show no box.
void CraftsAndLoansTest::openWithFileMissingKeepsGrid()
{
    QFETCH(QString, table);
    TablesFixture fixture(table);
    fixture.add(QDate(2026, 1, 1), "Остаётся", {});
    const Rows before = gridRows(fixture.grid());

    fixture.press(fixture.tab.openButton);

    QCOMPARE(gridRows(fixture.grid()), before);
    QVERIFY(fixture.program.dialogs.boxes.isEmpty());
}

void CraftsAndLoansTest::saveFailureShowsNoSuccess_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("message");
    for (const char* table : {"crafts", "loans"}) {
        const QByteArray name(table);
        QTest::newRow(name + ": folder database missing") << QString::fromLatin1(table) << "no folder"
                                                          << "Invalid filename.";
        QTest::newRow(name + ": a folder in the file's place") << QString::fromLatin1(table) << "folder"
                                                               << "File access denied.";
    }
}

void CraftsAndLoansTest::saveFailureShowsNoSuccess()
{
    QFETCH(QString, table);
    QFETCH(QString, obstacle);
    QFETCH(QString, message);
    TablesFixture fixture(table);
    fixture.add(QDate(2026, 1, 1), "Ник", {});
    // Two ways to make the write fail: no folder to write into, or a directory standing under the
    // file's own name.
    if (obstacle == QLatin1String("no folder"))
        QVERIFY(QDir(fixture.program.path("\\database")).removeRecursively());
    else
        QVERIFY(QDir().mkpath(fixture.program.path(fixture.tab.file)));

    fixture.press(fixture.tab.saveButton);

    QCOMPARE(fixture.program.dialogs.boxes.size(), 1);
    QCOMPARE(fixture.program.dialogs.last().text, message);
    QCOMPARE(fixture.program.dialogs.last().icon, BoxIcon::Error);
    // A failed save must leave no file behind, not even a partial one under another name. A folder
    // that is missing lists as empty too, so the check suits both obstacles.
    QVERIFY(QDir(fixture.program.path("\\database")).entryList(QDir::Files).isEmpty());
}

// A pasted two-line text would split its entry over two lines and shift every entry after it.
void CraftsAndLoansTest::saveStopsAtALineBreakAndShowsItsCell()
{
    QFETCH(QString, table);
    TablesFixture fixture(table);
    StringGrid* grid = fixture.grid();
    // The grid's page must be the current one, or there would be no visible area to check the
    // scrolling against.
    fixture.program.form1()->PageControl1->setCurrentWidget(grid->parentWidget());
    std::vector<QStringList> rows;
    // Enough rows to put the bad cell far below the visible part. They fill grid rows 1 to 2000,
    // so the entry added next lands in row 2001.
    for (int i = 0; i < 2000; ++i)
        rows.push_back(entry(fixture.tab, {"01.01.2026", QStringLiteral("Ник%1").arg(i), "1"}));
    grid->setEntries(rows);
    const QString pasted = QStringLiteral("первая\nвторая");
    fixture.add(QDate(2026, 1, 2), "Вставил", {pasted});
    QCOMPARE(grid->cell(2, 2001), pasted);
    const QByteArray before = fileOf({"старое"});
    fixture.program.writeFile(fixture.tab.file, before);
    // Starts from the first cell, so that any move to row 2001 is the work of the save.
    grid->setCurrentIndex(grid->model()->index(0, 0));

    // Noted while the box is up, because that is when the user reads the message. Looking after
    // the press would also pass if the grid moved only once the box had closed.
    QModelIndex currentAtBox;
    bool visibleAtBox = false;
    fixture.program.dialogs.onMessage = [&](const RecordingDialogs::Box&) {
        currentAtBox = grid->currentIndex();
        visibleAtBox = grid->viewport()->rect().contains(grid->visualRect(currentAtBox));
    };
    fixture.press(fixture.tab.saveButton);

    QCOMPARE(fixture.program.dialogs.boxes.size(), 1);
    QCOMPARE(fixture.program.dialogs.last().icon, BoxIcon::Error);
    QCOMPARE(fixture.program.dialogs.last().text,
        QStringLiteral("В ячейке \"%1\" строки 2001 есть перевод строки: в файле он разорвал бы запись. Уберите "
                       "его и сохраните ещё раз; файл не изменён.")
            .arg(fixture.tab.headings[2]));
    // Model rows start below the heading, so model row 2000 is grid row 2001, the number quoted in
    // the message.
    QCOMPARE(currentAtBox.row() + 1, 2001);
    QCOMPARE(currentAtBox.column(), 2);
    QVERIFY(visibleAtBox);
    QCOMPARE(grid->window()->focusWidget(), grid);
    QCOMPARE(grid->cell(2, 2001), pasted);
    QCOMPARE(fixture.program.readFile(fixture.tab.file), before);
}

// The flag alone stands for a running transfer. The entry is an ordinary one, so the refusal comes
// from the flag and not from the data, and the old bytes must survive.
void CraftsAndLoansTest::saveRefusedWhileTransferRuns()
{
    QFETCH(QString, table);
    TablesFixture fixture(table);
    fixture.program.writeFile(fixture.tab.file, "old");
    fixture.add(QDate(2026, 1, 1), "Ник", {});
    fixture.program.form1()->context().transferRunning = true;

    fixture.press(fixture.tab.saveButton);

    QCOMPARE(fixture.program.readFile(fixture.tab.file), QByteArray("old"));
    QCOMPARE(fixture.program.dialogs.messageTexts(), QStringList{QString::fromUtf8(TransferRunningText)});
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it.
TEVRIN_TEST_MAIN(CraftsAndLoansTest)
#include "test_crafts_and_loans.moc"

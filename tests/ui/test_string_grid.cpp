/*
 * Checks StringGrid together with the line files its rows are read from and written to. The grid
 * counts its heading as row 0 while the model beneath leaves it out, so grid row 1 is model row 0.
 * Some tests append entries through fill and read them back with column0; others load whole tables
 * with setEntries. Adding entries leaves an empty row at the end, seen as the closing empty string
 * in the expected columns. The file tests compare the bytes on disk, and the last one counts paint
 * events of a grid on show.
 */
#include "support/view/PaintRecorder.h"
#include "support/TestMain.h"

#include "core/FileErrors.h"
#include "core/Failure.h"
#include "tables/GridLineFile.h"
#include "ui/StringGrid.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>

namespace {

// cell() takes the column before the row. The heading is included, so an expected list starts with
// its empty text.
QStringList column0(const StringGrid& grid)
{
    QStringList cells;
    for (int row = 0; row < grid.rowCount(); ++row)
        cells.append(grid.cell(0, row));
    return cells;
}

// The second cell is derived from the first, "b" giving {"b", "b1"}, so a test can tell whether
// the cells of a row stayed together.
void fill(StringGrid& grid, const QStringList& nicks)
{
    for (const QString& nick : nicks)
        grid.appendEntry({nick, nick + "1"});
}

} // namespace

class StringGridTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithHeadingAndOneRow();
    void headingIsTheHeader();
    void appendKeepsEmptyLastRow();
    void appendAfterDeletingEmptyLastRow();
    void deleteRow_data();
    void deleteRow();
    void editingSwitch();
    void entriesSkipEmptyNick();
    void lineBreakStopsTheSaveAtItsCell();
    void lineFileTable();
    void gridOnShowPaintsAFillOnce();
};

void StringGridTest::startsWithHeadingAndOneRow()
{
    StringGrid grid(QStringLiteral("StringGrid9"), 3);
    // The heading and one empty row; the selection starts on the latter, at row 1.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.colCount(), 3);
    QCOMPARE(grid.selectedRow(), 1);
    QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 18);
    QCOMPARE(grid.objectName(), QStringLiteral("StringGrid9"));
}

void StringGridTest::headingIsTheHeader()
{
    StringGrid grid(QStringLiteral("g"), 2);
    grid.setHeadings({QStringLiteral("Ник"), QStringLiteral("КП")});
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ник"));
    QCOMPARE(grid.model()->rowCount(), 1); // row 0 is not a selectable row
    // Clearing empties the heading too, not only the rows beneath it.
    grid.clearCells();
    QCOMPARE(grid.cell(0, 0), QString());
}

void StringGridTest::appendKeepsEmptyLastRow()
{
    StringGrid grid(QStringLiteral("g"), 2);
    fill(grid, {"a", "b"});
    // The first entry goes into the empty row already there, and a new empty one follows each
    // time.
    QCOMPARE(column0(grid), (QStringList{"", "a", "b", ""}));
    QCOMPARE(grid.cell(1, 2), QStringLiteral("b1"));
}

void StringGridTest::appendAfterDeletingEmptyLastRow()
{
    StringGrid grid(QStringLiteral("g"), 2);
    fill(grid, {"a", "b"});
    grid.deleteRow(3); // the empty last row
    QCOMPARE(column0(grid), (QStringList{"", "a", "b"}));
    // With no empty row to take it, the entry must get a row of its own and not overwrite "b"; the
    // empty row then comes back.
    fill(grid, {"c"});
    QCOMPARE(column0(grid), (QStringList{"", "a", "b", "c", ""}));
}

void StringGridTest::deleteRow_data()
{
    QTest::addColumn<QStringList>("nicks");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("two rows: nothing, even with an entry") << QStringList{} << 1 << QStringList{"", ""};
    // Row 2 is "b", since the heading is row 0 and "a" row 1.
    QTest::newRow("middle of three") << QStringList{"a", "b", "c"} << 2 << QStringList{"", "a", "c", ""};
    QTest::newRow("first") << QStringList{"a", "b"} << 1 << QStringList{"", "b", ""};
    QTest::newRow("empty last row") << QStringList{"a"} << 2 << QStringList{"", "a"};
}

void StringGridTest::deleteRow()
{
    QFETCH(QStringList, nicks);
    QFETCH(int, row);
    QFETCH(QStringList, after);
    StringGrid grid(QStringLiteral("g"), 2);
    fill(grid, nicks);
    if (nicks.isEmpty())
        grid.setCell(0, 1, QString()); // a lone row is never deleted
    grid.deleteRow(row);
    QCOMPARE(column0(grid), after);
    // The same refusal once the lone row holds text: the text must survive as well as the row.
    if (nicks.isEmpty()) {
        grid.setCell(0, 1, QStringLiteral("x"));
        grid.deleteRow(1);
        QCOMPARE(grid.cell(0, 1), QStringLiteral("x"));
    }
}

void StringGridTest::editingSwitch()
{
    StringGrid grid(QStringLiteral("g"), 2);
    fill(grid, {"a"});
    // Model row 0 is grid row 1, so this is the cell read back below as cell(0, 1).
    const QModelIndex cell = grid.model()->index(0, 0);
    QVERIFY(!(grid.model()->flags(cell) & Qt::ItemIsEditable));
    // The flag only keeps editors away; setData() has to refuse by itself, as code can call it
    // directly.
    QVERIFY(!grid.model()->setData(cell, QStringLiteral("z"), Qt::EditRole));
    grid.setEditingEnabled(true);
    QVERIFY(grid.model()->flags(cell) & Qt::ItemIsEditable);
    QVERIFY(grid.model()->setData(cell, QStringLiteral("z"), Qt::EditRole));
    QCOMPARE(grid.cell(0, 1), QStringLiteral("z"));
}

void StringGridTest::entriesSkipEmptyNick()
{
    StringGrid grid(QStringLiteral("g"), 2);
    grid.setEntries({{"a", "1"}, {"", "2"}, {"c", ""}});
    // The heading, three entries and the empty last row. The entry without a nick keeps its row in
    // the grid and is left out only by entries().
    QCOMPARE(grid.rowCount(), 5);
    const auto entries = grid.entries();
    QCOMPARE(int(entries.size()), 2);
    // Only the first cell decides: an entry whose other cell is empty is kept.
    QCOMPARE(entries[1], (QStringList{"c", ""}));
}

void StringGridTest::lineFileTable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four lines at three cells an entry make one full entry and one begun with "d", whose two
        // absent cells are filled with empty texts. The last line ends in a bare line feed and is
        // read like the others.
        file.write("a\r\nb\r\nc\r\nd\n");
    }
    const auto entries = readLineFileEntries(path, 3);
    QCOMPARE(int(entries.size()), 2);
    QCOMPARE(entries[1], (QStringList{"d", "", ""}));

    StringGrid grid(QStringLiteral("g"), 3);
    grid.setEntries(entries);
    grid.setCell(0, 1, QString()); // an emptied first cell leaves the row out
    writeGridLineFile(grid, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each cell is a line of its own, empty ones included: without them a reader taking three
    // lines at a time would lose its place.
    QCOMPARE(file.readAll(), QByteArray("d\r\n\r\n\r\n"));
    try {
        readLineFileEntries(dir.filePath("missing.txt"), 3);
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.message(), QStringLiteral("File not found"));
    }
}

// On the rows alone, as the model holds them: the failure names the cell for the view to show.
void StringGridTest::lineBreakStopsTheSaveAtItsCell()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old\r\n");
    }
    // Row 2 also holds a line break, but its first cell is empty, so it is not saved and does not
    // stop the save. The failure therefore names row 3, counted with the heading as row 0, and
    // column 2, counted from zero.
    const std::vector<QStringList> rows = {{"Дата", "Ник", "Коммент"}, {"a", "b", "c"}, {"", "no nick\n", ""},
        {"d", "e", "two\r\nlines"}};
    try {
        writeLineFileTable(rows, path);
        QFAIL("saved");
    } catch (const CellFailure& failure) {
        QCOMPARE(failure.column(), 2);
        QCOMPARE(failure.row(), 3);
        QVERIFY2(failure.message().startsWith(QStringLiteral("В ячейке \"Коммент\" строки 3 есть перевод строки")),
            qPrintable(failure.message()));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A refused save leaves the earlier contents of the file in place.
    QCOMPARE(file.readAll(), QByteArray("old\r\n"));
    // Flattening the same rows accepts the line break; the refusal belongs to writing the file.
    QCOMPARE(entryLines(rows), (QStringList{"a", "b", "c", "d", "e", "two\r\nlines"}));
}

// A grid on show that takes new rows is painted once with them, not once more when the view
// gets round to laying them out.
void StringGridTest::gridOnShowPaintsAFillOnce()
{
    PaintRecorder paints;
    auto rowsOf = [](int count, int fill) {
        std::vector<QStringList> rows;
        for (int row = 0; row < count; ++row)
            rows.push_back({QStringLiteral("Ресурс %1").arg(row), QString::number(fill)});
        return rows;
    };
    StringGrid grid(QStringLiteral("g"), 2);
    grid.resize(400, 300);
    grid.setEntries(rowsOf(40, 0)); // rows beyond the view: the scroll bar is there from now on
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::qWait(20);
    // Watched only from here, after the paints of the first showing have passed.
    grid.viewport()->installEventFilter(&paints);
    for (int fill = 1; fill <= 3; ++fill) {
        paints.clear();
        // The number of rows grows each round, 41, 42, then 43, so the view has a new layout to
        // make every time.
        grid.setEntries(rowsOf(40 + fill, fill));
        QTRY_VERIFY(paints.paints > 0);
        // Time for a second paint to arrive after the first; comparing at once would miss it.
        QTest::qWait(50);
        QCOMPARE(paints.paints, 1);
    }
}

TEVRIN_TEST_MAIN(StringGridTest)
#include "test_string_grid.moc"

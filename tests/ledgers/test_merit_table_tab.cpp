/*
 * Drives the points table tab through its buttons and compares the grid, the file on disk and the
 * dialogs. Ledger writes the table file it is given before starting the program, because starting
 * already opens the table. Tests then fill the grid, press a button and read the rows back:
 * Button5 adds a row, Button6 deletes one, Button10 reads the file and Button12 writes it. Grid
 * row 0 is the heading and cells are addressed by column, then row, while model indexes start
 * below the heading.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "core/Cp1251.h"
#include "ledgers/view/LedgerTab.h"
#include "ledgers/MeritTable.h"
#include "ui/StringGrid.h"

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>

#include <cstring>

namespace {

const QString TableFile = QStringLiteral("\\database\\tableKP.txt");

// A record with meaningless bytes in the gaps and after the texts.
QByteArray record(const QByteArray& nick, const QByteArray& pointsLittleEndian, const QByteArray& description)
{
    // Field offsets: nick length at 0, nick from 1, points at 104, description length at 112,
    // description from 113. Callers must pass texts of at most 100 bytes and exactly 8 bytes of
    // points.
    QByteArray bytes(216, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(0x5A + i * 13);
    bytes[0] = char(nick.size());
    std::memcpy(bytes.data() + 1, nick.constData(), size_t(nick.size()));
    std::memcpy(bytes.data() + 104, pointsLittleEndian.constData(), 8);
    bytes[112] = char(description.size());
    std::memcpy(bytes.data() + 113, description.constData(), size_t(description.size()));
    return bytes;
}

QByteArray twoRecords()
{
    return record(toCp1251(u"Ёжик"), QByteArray::fromHex("0000000000002940"), toCp1251(u"за крафт"))
           + record("Bob", QByteArray::fromHex("0000000000000ac0"), QByteArray());
}

// Includes the heading as row 0, so the expected lists begin with Headings, and a test that opens
// a file also checks that the heading survived.
QList<QStringList> rowsOf(const StringGrid* grid)
{
    QList<QStringList> rows;
    for (int row = 0; row < grid->rowCount(); ++row)
        rows.append(grid->rowCells(row));
    return rows;
}

const QStringList Headings = {"Ник", "Количество КП", "Описание заказа"};
const QStringList EmptyRow = {"", "", ""};

// The program on a folder that holds the four folders and, if given, a table file; the
// table's editing buttons enabled as the staff levels have them.
class Ledger {
public:
    // Without a table there is no file at all, and the grid begins with the heading and a blank
    // row. An empty QByteArray is a different case: it writes a file of zero bytes.
    explicit Ledger(const std::optional<QByteArray>& table = std::nullopt)
    {
        program.makeFolders();
        if (table)
            program.writeFile(TableFile, *table);
        program.start();
        // Has to follow the start, which leaves these three disabled. A test that shows the window
        // afterwards must enable the button it needs once more.
        for (const char* name : {"Button5", "Button6", "Button12"})
            button(name)->setEnabled(true);
    }

    StringGrid* grid() const { return program.find<StringGrid>(QStringLiteral("StringGrid1")); }
    QPushButton* button(const char* name) const { return program.find<QPushButton>(QString::fromLatin1(name)); }
    void press(const char* name) const { program.click(QString::fromLatin1(name)); }

    // Sets the row count to the given rows plus the heading, which it leaves alone. No blank last
    // row is added unless the caller passes one, and the deletion cases depend on that.
    void setRows(const QList<QStringList>& rows) const
    {
        grid()->setRowCount(int(rows.size()) + 1);
        for (int i = 0; i < rows.size(); ++i)
            grid()->setRowCells(i + 1, rows[i]);
    }

    TestProgram program;
};

} // namespace

class MeritTableTabTest : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void openAtStartShowsRecords();
    void openAtStartFailureSkipsTheRest();
    void open_data();
    void open();
    void openWithMissingFileKeepsGrid();
    void saveReproducesRecords();
    void saveThenOpen_data();
    void saveThenOpen();
    void badPointsStopSave_data();
    void badPointsStopSave();
    void saveShowsTheCellItStoppedAt();
    void rowsWithoutNumberOpenAndAreNamed();
    void largestNumberSavesAgain();
    void saveWithoutDatabaseFolder();
    void addRow();
    void deleteRow_data();
    void deleteRow();
};

// Uses TestProgram directly, since Ledger would enable the buttons whose starting state is checked
// here.
void MeritTableTabTest::controls()
{
    TestProgram program;
    program.start();
    program.show();
    auto* grid = program.find<StringGrid>(QStringLiteral("StringGrid1"));
    QCOMPARE(grid->colCount(), 3);
    // The heading and one blank row, as there is no table file to open.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->columnWidth(0), 167);
    QVERIFY(grid->columnWidth(1) >= 113); // wider where the heading and its sort arrow need it
    QCOMPARE(grid->columnWidth(2), 224);
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 18);
    QVERIFY(!grid->editingEnabled());

    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        bool bold;
        bool enabled;
    } buttons[] = {
        {"Button5", "Добавить строку", "Добавление новой строки в таблицу, находящуюся с права от данной кнопки", false,
            false},
        {"Button6", "Удалить строку", "Удаление сроки из таблицы", false, false},
        {"Button10", "Открыть таблицу", "Переоткрыть файл с данными для этой таблицы (обновить из файла)", true, true},
        {"Button12", "Сохранить", "Сохранить данные в этой таблице на ваш комп", true, false},
    };
    auto* tab = program.find<LedgerTab>(QStringLiteral("TabSheet2"));
    for (const auto& expected : buttons) {
        // Searched for below the tab, so a button of the same name elsewhere in the window does
        // not count.
        auto* button = tab->findChild<QPushButton*>(QString::fromLatin1(expected.name));
        QVERIFY2(button, expected.name);
        QCOMPARE(button->text(), QString::fromUtf8(expected.caption));
        QCOMPARE(button->toolTip(), QString::fromUtf8(expected.hint));
        QCOMPARE(button->font().bold(), expected.bold);
        QCOMPARE(button->isEnabled(), expected.enabled);
    }
}

void MeritTableTabTest::openAtStartShowsRecords()
{
    Ledger ledger(twoRecords());
    QCOMPARE(rowsOf(ledger.grid()),
        (QList<QStringList>{Headings, {"Ёжик", "12,5", "за крафт"}, {"Bob", "-3,25", ""}, EmptyRow}));
    QVERIFY(ledger.program.dialogs.boxes.isEmpty());
}

void MeritTableTabTest::openAtStartFailureSkipsTheRest()
{
    TestProgram program;
    // Makes the database folder alone, so the absence of soklan at the end shows that the start
    // stopped at the bad table.
    QVERIFY(QDir(program.folder.path()).mkpath(QStringLiteral("database")));
    program.writeFile(TableFile, twoRecords() + QByteArray(10, 'x'));
    program.start();

    QCOMPARE(program.dialogs.messageTexts(), QStringList{"Stream read error."});
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Error);
    auto* grid = program.find<StringGrid>(QStringLiteral("StringGrid1"));
    // The heading, two whole records and the blank row: what could be read is shown in spite of
    // the error.
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->cell(0, 2), QStringLiteral("Bob"));
    QVERIFY(!program.exists(QStringLiteral("\\soklan"))); // the folders come after the table
}

void MeritTableTabTest::open_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("0 bytes") << QByteArray() << QList<QStringList>{Headings, EmptyRow} << QStringList();
    QTest::newRow("one record") << record("Ann", QByteArray::fromHex("000000000000f83f"), "d")
                                << QList<QStringList>{Headings, {"Ann", "1,5", "d"}, EmptyRow} << QStringList();
    // 215 bytes is one short of a record, so there is no entry to show but there is an error.
    QTest::newRow("shorter than a record")
        << QByteArray(215, 'x') << QList<QStringList>{Headings, EmptyRow} << QStringList{"Stream read error."};
    // A single byte beyond 432 is enough for the error, and both whole records still appear.
    QTest::newRow("two records and a tail")
        << twoRecords() + QByteArray(1, '\0')
        << QList<QStringList>{Headings, {"Ёжик", "12,5", "за крафт"}, {"Bob", "-3,25", ""}, EmptyRow}
        << QStringList{"Stream read error."};
}

void MeritTableTabTest::open()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, messages);
    Ledger ledger;
    // Rows that the file must replace, even when it holds no whole record.
    ledger.setRows({{"Old", "1", "to be replaced"}, {"Older", "2", ""}});
    ledger.program.writeFile(TableFile, file);
    ledger.program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard); // the rows on screen were never saved
    ledger.press("Button10");
    QCOMPARE(rowsOf(ledger.grid()), rows);
    QCOMPARE(ledger.program.dialogs.messageTexts(), messages);
}

void MeritTableTabTest::openWithMissingFileKeepsGrid()
{
    Ledger ledger;
    // The last row has a text but no nick. It would be missing if the grid had been refilled from
    // stored entries, so finding it shows that the grid was left alone.
    const QList<QStringList> before = {Headings, {"Ann", "5", "kept"}, {"", "", "stray"}};
    ledger.setRows({before[1], before[2]});
    ledger.press("Button10");
    QCOMPARE(rowsOf(ledger.grid()), before);
    QVERIFY(ledger.program.dialogs.boxes.isEmpty());
}

void MeritTableTabTest::saveReproducesRecords()
{
    Ledger ledger;
    ledger.setRows({{"Ann", "1,5", "долг"}, {"", "", ""}});
    ledger.press("Button12");

    // Built by hand from zeros, so the comparison also covers the gaps and the unused text space.
    QByteArray expected(216, '\0');
    expected[0] = 3;
    std::memcpy(expected.data() + 1, "Ann", 3);
    std::memcpy(expected.data() + 104, QByteArray::fromHex("000000000000f83f").constData(), 8);
    // Four letters are four bytes in CP1251; in UTF-8 they would take eight.
    expected[112] = 4;
    std::memcpy(expected.data() + 113, toCp1251(u"долг").constData(), 4);
    QCOMPARE(ledger.program.readFile(TableFile), expected);
    // A successful save of this table is silent, unlike the one on the crafts and loans tabs.
    QVERIFY(ledger.program.dialogs.boxes.isEmpty());
}

void MeritTableTabTest::saveThenOpen_data()
{
    QTest::addColumn<QList<QStringList>>("typed");
    QTest::addColumn<QList<QStringList>>("shown");

    QTest::newRow("points in regional form")
        << QList<QStringList>{{"Ann", "1,50", ""}, {"Bob", "007", "x"}, {"Cid", "0", ""}}
        << QList<QStringList>{Headings, {"Ann", "1,5", ""}, {"Bob", "7", "x"}, {"Cid", "0", ""}, EmptyRow};
    QTest::newRow("row without nick is not stored") << QList<QStringList>{{"", "5", "lost"}, {"Ann", "1", ""}}
                                                    << QList<QStringList>{Headings, {"Ann", "1", ""}, EmptyRow};
    // Both texts are cut to 100 characters, the nick losing 20 and the description one, and no
    // message tells of it.
    QTest::newRow("120-character nick") << QList<QStringList>{{QString(120, u'н'), "2",
        QString(101, u'd')}} << QList<QStringList>{Headings, {QString(100, u'н'), "2", QString(100, u'd')}, EmptyRow};
    // Saving nothing but a blank row leaves a file without records, which must open again without
    // an error.
    QTest::newRow("no entries") << QList<QStringList>{{"", "", ""}} << QList<QStringList>{Headings, EmptyRow};
}

// Reopening is what brings the stored form into view, so it shows what was really written. No save
// answer is queued, because after a successful save there is nothing left to ask about.
void MeritTableTabTest::saveThenOpen()
{
    QFETCH(QList<QStringList>, typed);
    QFETCH(QList<QStringList>, shown);
    Ledger ledger;
    ledger.setRows(typed);
    ledger.press("Button12");
    ledger.press("Button10");
    QCOMPARE(rowsOf(ledger.grid()), shown);
    QVERIFY(ledger.program.dialogs.boxes.isEmpty());
}

void MeritTableTabTest::badPointsStopSave_data()
{
    QTest::addColumn<QString>("points");
    QTest::newRow("empty") << "";
    QTest::newRow("decimal point") << "1.5";
}

// All rows have to convert before the file is touched: Ann's row is good, yet nothing of it may
// reach the file, which must still hold the two old records.
void MeritTableTabTest::badPointsStopSave()
{
    QFETCH(QString, points);
    Ledger ledger(twoRecords());
    const QList<QStringList> typed = {{"Ann", "3", ""}, {"Bob", points, "x"}, {"Cid", "1", ""}};
    ledger.setRows(typed);
    ledger.press("Button12");

    QCOMPARE(ledger.program.dialogs.messageTexts(),
        QStringList{QStringLiteral("КП у «Bob» — только число, например 12 или 2,5.")});
    QCOMPARE(ledger.program.readFile(TableFile), twoRecords());
    // mid(1) drops the heading, which was not part of the typed rows.
    QCOMPARE(rowsOf(ledger.grid()).mid(1), typed);
    // Bob is the second entry, so the current cell must be in grid row 2, in the points column.
    QCOMPARE(ledger.grid()->currentIndex().row() + 1, 2);
    QCOMPARE(ledger.grid()->currentIndex().column(), 1);
}

void MeritTableTabTest::saveShowsTheCellItStoppedAt()
{
    Ledger ledger;
    ledger.program.show();
    // The grid has to be on the current page for its visible area to mean anything.
    ledger.program.find<QTabWidget>(QStringLiteral("PageControl1"))
        ->setCurrentWidget(ledger.program.find<QWidget>(QStringLiteral("TabSheet2")));
    ledger.button("Button12")->setEnabled(true); // the showing applied the member's level
    QList<QStringList> rows;
    // Entry 249 sits in grid row 250 because of the heading, far below the rows visible at first.
    // Starting from the first cell then proves that the save did the scrolling.
    for (int i = 0; i < 300; ++i)
        rows.append({QStringLiteral("n%1").arg(i), i == 249 ? QStringLiteral("12 КП") : QStringLiteral("1"), ""});
    ledger.setRows(rows);
    ledger.grid()->setCurrentIndex(ledger.grid()->model()->index(0, 0));
    ledger.press("Button12");

    QCOMPARE(ledger.program.dialogs.messageTexts(), QStringList{"КП у «n249» — только число, например 12 или 2,5."});
    const QModelIndex current = ledger.grid()->currentIndex();
    QCOMPARE(current.row() + 1, 250);
    QCOMPARE(current.column(), 1);
    QVERIFY(ledger.grid()->viewport()->rect().intersects(ledger.grid()->visualRect(current)));
    QCOMPARE(ledger.grid()->cell(1, 250), QStringLiteral("12 КП"));
}

// Any member can upload a table holding NaN or an infinity: it opens, and its rows are named once.
void MeritTableTabTest::rowsWithoutNumberOpenAndAreNamed()
{
    // The points are 1, NaN, plus infinity and minus infinity in turn. Ann's ordinary number must
    // not be named in the message.
    const QByteArray file = record("Ann", QByteArray::fromHex("000000000000f03f"), "")
                            + record(toCp1251(u"Боб"), QByteArray::fromHex("000000000000f87f"), "nan")
                            + record("Cid", QByteArray::fromHex("000000000000f07f"), "")
                            + record("Dan", QByteArray::fromHex("000000000000f0ff"), "");
    Ledger ledger(file);
    QCOMPARE(rowsOf(ledger.grid()), (QList<QStringList>{Headings, {"Ann", "1", ""}, {"Боб", "NAN", "nan"},
                                        {"Cid", "INF", ""}, {"Dan", "-INF", ""}, EmptyRow}));
    QCOMPARE(ledger.program.dialogs.boxes.size(), 1);
    const RecordingDialogs::Box& box = ledger.program.dialogs.last();
    QCOMPARE(box.caption, QStringLiteral("Таблица КП"));
    QCOMPARE(box.icon, BoxIcon::Error);
    // The numbers count entries from 1 and so equal the grid's rows: Боб is 2, Cid 3 and Dan 4.
    QCOMPARE(box.text, QStringLiteral("В таблице КП нет числа КП в строках: 2 (Боб), 3 (Cid), 4 (Dan). Пока в эти "
                                      "ячейки не вписано число, таблицу нельзя сохранить."));

    // Drops the box shown by the opening, so the check after saving sees the save's message alone.
    ledger.program.dialogs.clear();
    ledger.press("Button12");
    // The shown NAN does not convert back to a number, so saving stops at the first such row and
    // leaves the file as it was.
    QCOMPARE(ledger.program.dialogs.messageTexts(), QStringList{"КП у «Боб» — только число, например 12 или 2,5."});
    QCOMPARE(ledger.grid()->currentIndex().row() + 1, 2);
    QCOMPARE(ledger.program.readFile(TableFile), file);

    // All three cells need a number: saving stops at the first bad row, so one left over would
    // stop it again.
    ledger.grid()->setCell(1, 2, QStringLiteral("0"));
    ledger.grid()->setCell(1, 3, QStringLiteral("0"));
    ledger.grid()->setCell(1, 4, QStringLiteral("0"));
    ledger.program.dialogs.clear();
    ledger.press("Button12");
    // Opening the mended file must name no rows, which shows that the zeros were really stored.
    ledger.press("Button10");
    QVERIFY(ledger.program.dialogs.boxes.isEmpty());
}

void MeritTableTabTest::saveWithoutDatabaseFolder()
{
    Ledger ledger;
    // Removed after the start, since Ledger makes the folders before it.
    QVERIFY(QDir(ledger.program.path(QStringLiteral("\\database"))).removeRecursively());
    ledger.setRows({{"Ann", "1", ""}});
    ledger.press("Button12");
    QCOMPARE(ledger.program.dialogs.boxes.size(), 1);
    // Just the beginning of the message is compared, up to the path in native form; what follows
    // may vary.
    const QString expected =
        QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(ledger.program.path(TableFile)));
    QVERIFY2(ledger.program.dialogs.last().text.startsWith(expected), qPrintable(ledger.program.dialogs.last().text));
}

void MeritTableTabTest::addRow()
{
    Ledger ledger(twoRecords());
    ledger.press("Button5");
    // The opened table has four rows with the heading, and one more makes five. The row is added
    // even though the last one is blank already, so rows 3 and 4 are both empty.
    QCOMPARE(ledger.grid()->rowCount(), 5);
    QCOMPARE(ledger.grid()->rowCells(3), EmptyRow);
    QCOMPARE(ledger.grid()->rowCells(4), EmptyRow);
}

void MeritTableTabTest::deleteRow_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<QStringList>>("after");

    const QStringList a = {"Ann", "1", "a"};
    const QStringList b = {"Bob", "2", "b"};
    const QStringList c = {"Cid", "3", "c"};
    // The only row below the heading is not deleted, even when it holds an entry, so the grid
    // keeps at least that row.
    QTest::newRow("only row holds an entry") << QList<QStringList>{a} << 1 << QList<QStringList>{Headings, a};
    QTest::newRow("middle of three") << QList<QStringList>{a, b, c, EmptyRow} << 2
                                     << QList<QStringList>{Headings, a, c, EmptyRow};
    QTest::newRow("first of three") << QList<QStringList>{a, b, c, EmptyRow} << 1
                                    << QList<QStringList>{Headings, b, c, EmptyRow};
    // A blank last row has no special protection: deleting it leaves Bob's row as the last, and no
    // new blank row appears.
    QTest::newRow("the empty last row") << QList<QStringList>{a, b, EmptyRow} << 3 << QList<QStringList>{Headings, a, b};
}

void MeritTableTabTest::deleteRow()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, selected);
    QFETCH(QList<QStringList>, after);
    Ledger ledger;
    ledger.setRows(rows);
    // Uses the grid's numbering, where 1 is the first row below the heading.
    ledger.grid()->setSelectedRow(selected);
    ledger.press("Button6");
    QCOMPARE(rowsOf(ledger.grid()), after);
}

void MeritTableTabTest::largestNumberSavesAgain()
{
    // The largest finite double and its negative. Rounded to 15 digits they would end in 232E308,
    // beyond the range of a double, so the shown text must end in 231E308.
    Ledger ledger(record("Ann", QByteArray::fromHex("ffffffffffffef7f"), "max")
                  + record("Bob", QByteArray::fromHex("ffffffffffffefff"), ""));
    QCOMPARE(ledger.grid()->cell(1, 1), QStringLiteral("1,79769313486231E308"));
    ledger.press("Button12");
    // The file now holds the number read from the shorter text, slightly below the first one. It
    // must be shown as the same text again, or repeated saving would make the value drift.
    ledger.press("Button10");
    QVERIFY(ledger.program.dialogs.boxes.isEmpty());
    QCOMPARE(ledger.grid()->cell(1, 1), QStringLiteral("1,79769313486231E308"));
    QCOMPARE(ledger.grid()->cell(1, 2), QStringLiteral("-1,79769313486231E308"));
}

TEVRIN_TEST_MAIN(MeritTableTabTest)
#include "test_merit_table_tab.moc"

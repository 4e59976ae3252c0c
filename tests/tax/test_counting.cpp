// The merit-point counting through the program: the tax tab's button, the merit grid and the
// unmatched-resources window.
#include "support/TestMain.h"
#include "tax/CountingCases.h"
#include "tax/TaxTestProgram.h"

#include "ledgers/view/LedgerTab.h"
#include "ledgers/MeritTable.h"
#include "tax/TaxCollection.h"

#include <QLabel>


namespace {

// "nick:name=quantity;name=quantity" for one member of a collection.
TaxMemberBlock blockFrom(const QString& description)
{
    TaxMemberBlock block;
    // Only the first colon separates the nick: "Боб:" gives a member without entries, ":Руда=3" an
    // entry without a nick.
    const qsizetype colon = description.indexOf(u':');
    block.setNick(description.left(colon));
    // Empty parts are skipped so that "Боб:" yields no entries; an empty part would have no
    // quantity at parts[1]. Each part kept must contain "=".
    const QStringList entries = description.mid(colon + 1).split(u';', Qt::SkipEmptyParts);
    for (int entry = 0; entry < entries.size(); ++entry) {
        const QStringList parts = entries[entry].split(u'=');
        block.setEntry(entry, parts[0], parts[1].toInt());
    }
    return block;
}

// Stores the collection as a file, so the program loads it by a pick. Files made here load with a
// counted marker of 0, which failedCountingChangesNothing() checks before it counts.
void writeCollection(const TaxTestProgram& program, const QString& name, const QStringList& members)
{
    std::vector<TaxMemberBlock> blocks;
    for (const QString& member : members)
        blocks.push_back(blockFrom(member));
    // Pointers are taken only once all blocks are in place, since a growing vector moves its
    // elements and would leave earlier pointers dangling.
    std::vector<const TaxMemberBlock*> pointers;
    for (const TaxMemberBlock& block : blocks)
        pointers.push_back(&block);
    program.writeFile(QStringLiteral("\\nalogi\\") + name,
        TaxCollectionFile::format(TaxCollectionFile::emptyHeader(), 0, QString(), pointers));
}

// Empty parts are kept, so "Алиса|10|" becomes three cells with an empty description.
std::vector<QStringList> splitRows(const QStringList& rows)
{
    std::vector<QStringList> cells;
    for (const QString& row : rows)
        cells.push_back(row.split(u'|'));
    return cells;
}

// The grids end in an empty row, which the expected data leaves out. For 3 columns it reads "||",
// two separators around empty cells.
QStringList withEmptyRow(QStringList rows, int columns)
{
    rows.append(QString(columns - 1, u'|'));
    return rows;
}

} // namespace

// Every test here prepares a catalogue and a collection, starts the program and counts with
// Button24. The results are read from the merit grid, the unmatched-resources grid, the recorded
// dialogs and the tab's counted marker, so a change to the counting has to keep all four in step.
class CountingTest : public QObject {
    Q_OBJECT
private slots:
    void counting_data();
    void counting();
    void failedCountingChangesNothing_data();
    void failedCountingChangesNothing();
    void editsNotAppliedAreNotCounted();
    void countingTwiceAsksFirst();
    void windowShownEmptyAfterAnEarlierCounting();
};

void CountingTest::counting_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("merit");      // rows before, "nick|points|description"
    QTest::addColumn<QStringList>("collection"); // members, "nick:name=quantity;..."
    QTest::addColumn<QStringList>("meritAfter"); // without the empty last row
    QTest::addColumn<QStringList>("unmatched");  // without the empty last row
    QTest::addColumn<QString>("error");

    // 4 × 2,5 = 10 is added to the 10 already there, giving 20.
    QTest::newRow("2,5 a unit, 4 handed in, onto 10")
        << QStringList{"Руда"} << QStringList{"2,5"} << QStringList{"Алиса|10|"} << QStringList{"Алиса:Руда=4"}
        << QStringList{"Алиса|20|"} << QStringList{} << QString();
    // In doubles 0.1 × 3 is 0.30000000000000004, yet the cell must read "0,3". The description
    // stays as it was.
    QTest::newRow("a tenth a unit, 3 handed in, onto 0")
        << QStringList{"Нить"} << QStringList{"0,1"} << QStringList{"Алиса|0|за крафт"} << QStringList{"Алиса:Нить=3"}
        << QStringList{"Алиса|0,3|за крафт"} << QStringList{} << QString();
    // The new row goes after the existing ones and starts from 0: 2 × 3 = 6.
    QTest::newRow("member missing from the table gets a row first")
        << QStringList{"Руда"} << QStringList{"3"} << QStringList{"Боб|5|"} << QStringList{"Алиса:Руда=2"}
        << QStringList{"Боб|5|", "Алиса|6|"} << QStringList{} << QString();
    // Names are matched exactly, so "руда" earns nothing and is listed as unmatched, but Алиса
    // still gets her row with 0 points.
    QTest::newRow("letter case differs: unmatched")
        << QStringList{"Руда"} << QStringList{"1"} << QStringList{} << QStringList{"Алиса:руда=5"}
        << QStringList{"Алиса|0|"} << QStringList{"Алиса|руда|5"} << QString();
    QTest::newRow("empty catalogue: everything unmatched")
        << QStringList{} << QStringList{} << QStringList{} << QStringList{"Алиса:Руда=1;Кожа=2", "Боб:"}
        << QStringList{"Алиса|0|", "Боб|0|"} << QStringList{"Алиса|Руда|1", "Алиса|Кожа|2"} << QString();
    // Every position with the name counts, not just the first: 2 × 1 + 2 × 10 = 22.
    QTest::newRow("name at several catalogue positions")
        << QStringList{"Руда", "Кожа", "Руда"} << QStringList{"1", "5", "10"} << QStringList{"Алиса|0|"}
        << QStringList{"Алиса:Руда=2"} << QStringList{"Алиса|22|"} << QStringList{} << QString();
    // The 3 points go to both rows with the nick, 1 + 3 = 4 and 2 + 3 = 5, instead of being shared
    // between them.
    QTest::newRow("nick in several table rows")
        << QStringList{"Руда"} << QStringList{"3"} << QStringList{"Алиса|1|a", "Боб|0|", "Алиса|2|b"}
        << QStringList{"Алиса:Руда=1"} << QStringList{"Алиса|4|a", "Боб|0|", "Алиса|5|b"} << QStringList{} << QString();
    // Repeated entries are not merged or dropped: 1 × 10 + 2 × 10 = 30.
    QTest::newRow("same resource twice counts twice")
        << QStringList{"Руда"} << QStringList{"10"} << QStringList{"Алиса|0|"} << QStringList{"Алиса:Руда=1;Руда=2"}
        << QStringList{"Алиса|30|"} << QStringList{} << QString();
    // 10 + 2 × (-4) = 2.
    QTest::newRow("negative quantity subtracts")
        << QStringList{"Руда"} << QStringList{"2"} << QStringList{"Алиса|10|"} << QStringList{"Алиса:Руда=-4"}
        << QStringList{"Алиса|2|"} << QStringList{} << QString();
    QTest::newRow("member without entries")
        << QStringList{"Руда"} << QStringList{"2"} << QStringList{"Алиса|10|"} << QStringList{"Боб:"}
        << QStringList{"Алиса|10|", "Боб|0|"} << QStringList{} << QString();
    // With no members the counting ends in an error: the table stays the same, the window stays
    // hidden and the marker stays 0.
    QTest::newRow("empty member list") << QStringList{"Руда"} << QStringList{"1"} << QStringList{"Алиса|1|"}
                                       << QStringList{} << QStringList{"Алиса|1|"} << QStringList{}
                                       << "List index out of bounds (-1)";
}

void CountingTest::counting()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(QStringList, merit);
    QFETCH(QStringList, collection);
    QFETCH(QStringList, meritAfter);
    QFETCH(QStringList, unmatched);
    QFETCH(QString, error);

    TaxTestProgram program;
    program.writeCatalogue(names, values);
    writeCollection(program, QStringLiteral("c.txt"), collection);
    program.startShown();
    // The rows are put straight into the grid after the start, so these cases need no merit table
    // file.
    program.meritGrid()->setEntries(splitRows(merit));
    program.pickCollection(QStringLiteral("c.txt"));
    // Enabled by hand, so the case does not depend on when the tab enables it; a disabled Qt
    // button ignores clicks.
    program.tab()->countButton->setEnabled(true);
    program.click(QStringLiteral("Button24"));

    QCOMPARE(TaxTestProgram::rowsOf(program.meritGrid()), withEmptyRow(meritAfter, 3));
    QCOMPARE(TaxTestProgram::rowsOf(program.unmatched()->unmatchedGrid), withEmptyRow(unmatched, 3));
    QCOMPARE(program.dialogs.messageTexts(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(program.unmatched()->isVisible(), error.isEmpty());
    // The marker becomes 1 only when the counting succeeds. The cast gives both sides of QCOMPARE
    // the same type.
    QCOMPARE(program.tab()->countedMarker(), quint8(error.isEmpty() ? 1 : 0));
    if (error.isEmpty()) {
        // A successful counting leaves the last member selected, at index 1 for a list of two.
        const int last = static_cast<int>(collection.size()) - 1;
        QCOMPARE(program.memberList()->currentRow(), last);
        program.pickCollection(QStringLiteral("c.txt")); // the rows on show are the last member's
        // The rows seen right after the pick must equal those seen once the last member is
        // selected explicitly.
        const QStringList shown = program.taxRows();
        program.selectMember(last);
        QCOMPARE(program.taxRows(), shown);
    }
}

void CountingTest::failedCountingChangesNothing_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    // Points are doubles here because they go through the table file, which lets NaN and
    // infinities reach the grid as "NAN" and "INF".
    QTest::addColumn<QList<double>>("points"); // of Алиса, Боб, Вера in the table file
    QTest::addColumn<QStringList>("collection");
    QTest::addColumn<QString>("error");

    const QStringList names = {"Руда", "Кожа"};
    const QStringList values = {"2", "3"};
    const QList<double> points = {10, 20, 30};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Дима is new to the table, Мех unknown to the catalogue: neither may leave a trace.
    const QStringList plain = {"Алиса:Руда=1;Мех=4", "Боб:Руда=1", "Дима:Кожа=2", "Вера:Руда=1"};

    // Places in the messages count from 1: the description starting with ":" is the third member.
    QTest::newRow("empty nick with entries")
        << names << values << points << QStringList{"Алиса:Руда=1;Мех=4", "Боб:Руда=1", ":Руда=3", "Вера:Руда=1"}
        << "Соклановец на месте 3 в списке сбора без ника, но со сданными ресурсами." + Unchanged;
    // The second Боб brings a different resource, so it is the nick alone that makes the counting
    // refuse, and both places are named.
    QTest::newRow("repeated nick") << names << values << points
                                   << QStringList{"Алиса:Руда=1;Мех=4", "Боб:Руда=1", "Дима:Кожа=2", "Боб:Кожа=9"}
                                   << "Соклановец \"Боб\" записан в сборе дважды (места 2 и 4 в списке)." + Unchanged;
    // The empty third name matches the empty row below the entries on show, whose quantity is "".
    // Алиса comes first, so the message names her.
    QTest::newRow("quantity: an empty catalogue name meets the grid's empty row")
        << QStringList{"Руда", "Кожа", ""} << QStringList{"2", "3", "1"} << points << plain
        << "Соклановец \"Алиса\", ресурс \"\": количество \"\" не число." + Unchanged;
    QTest::newRow("merit cell, first member")
        << names << values << QList<double>{nan, 20, 30} << plain
        << "Соклановец \"Алиса\", ресурс \"Руда\": в таблице КП в строке 1 КП \"NAN\" не число." + Unchanged;
    // Алиса is counted before Боб fails, so these cases show that points already worked out for
    // earlier members do not reach the grid.
    QTest::newRow("merit cell, middle member")
        << names << values << QList<double>{10, inf, 30} << plain
        << "Соклановец \"Боб\", ресурс \"Руда\": в таблице КП в строке 2 КП \"INF\" не число." + Unchanged;
    QTest::newRow("merit cell, last member")
        << names << values << QList<double>{10, 20, -inf} << plain
        << "Соклановец \"Вера\", ресурс \"Руда\": в таблице КП в строке 3 КП \"-INF\" не число." + Unchanged;
    // Values are read with a decimal comma, so "1.5" is refused where "1,5" would be a number.
    QTest::newRow("catalogue value, first member")
        << names << QStringList{"1.5", "3"} << points << plain
        << "Соклановец \"Алиса\", ресурс \"Руда\": цена в каталоге (строка 1) \"1.5\" не число." + Unchanged;
    // Only Дима hands in Кожа, so the bad value in row 2 goes unnoticed until the third member.
    QTest::newRow("catalogue value, middle member")
        << names << QStringList{"2", "три"} << points << plain
        << "Соклановец \"Дима\", ресурс \"Кожа\": цена в каталоге (строка 2) \"три\" не число." + Unchanged;
    QTest::newRow("catalogue value, last member")
        << QStringList{"Руда", "Кожа", "Шёлк"} << QStringList{"2", "3", ""} << points
        << QStringList{"Алиса:Руда=1;Мех=4", "Боб:Руда=1", "Дима:Кожа=2", "Вера:Руда=1;Шёлк=1"}
        << "Соклановец \"Вера\", ресурс \"Шёлк\": цена в каталоге (строка 3) \"\" не число." + Unchanged;
    // Two names but one value: a missing value has its own message, different from that of an
    // empty one.
    QTest::newRow("catalogue without the value")
        << QStringList{"Руда", "Кожа"} << QStringList{"2"} << points << plain
        << "Соклановец \"Дима\", ресурс \"Кожа\": у ресурса нет цены в каталоге (строка 2)." + Unchanged;
    // 2 × 1E308 = 2E308 exceeds the largest double, about 1.8E308. Дима has no row yet, so the
    // message speaks of a new row.
    QTest::newRow("product beyond a double")
        << QStringList{"Руда", "Кожа"} << QStringList{"2", "1E308"} << points << plain
        << "Соклановец \"Дима\", ресурс \"Кожа\": в таблице КП в новой строке сумма КП выходит за пределы чисел, "
           "которые можно сохранить."
               + Unchanged;
    // Each product, 1 × 1,7E308, still fits, and so do the sums for Алиса and Боб. Вера's 1.7E308
    // + 1.7E308 = 3.4E308 does not.
    QTest::newRow("sum beyond a double")
        << QStringList{"Руда", "Кожа"} << QStringList{"1,7E308", "3"} << QList<double>{10, 20, 1.7e308} << plain
        << "Соклановец \"Вера\", ресурс \"Руда\": в таблице КП в строке 3 сумма КП выходит за пределы чисел, "
           "которые можно сохранить."
               + Unchanged;
}

void CountingTest::failedCountingChangesNothing()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(QList<double>, points);
    QFETCH(QStringList, collection);
    QFETCH(QString, error);

    TaxTestProgram program;
    program.writeCatalogue(names, values);
    writeCollection(program, QStringLiteral("c.txt"), collection);
    const QByteArray table =
        formatMeritTable({{"Алиса", points[0], "a"}, {"Боб", points[1], ""}, {"Вера", points[2], "v"}, {"Гена", 5, ""}});
    // Written before the start so that the grid is filled from it; the same bytes are the
    // yardstick for the file at the end.
    program.writeFile(QStringLiteral("\\database\\tableKP.txt"), table);
    program.startShown();
    // Stands for the result of an earlier counting. A success would replace this row, so finding
    // it again shows that the window's grid was not touched.
    program.unmatched()->appendRows({{"Старый", "Мех", "1"}});
    program.pickCollection(QStringLiteral("c.txt"));
    const QStringList meritBefore = TaxTestProgram::rowsOf(program.meritGrid());
    const QStringList unmatchedBefore = TaxTestProgram::rowsOf(program.unmatched()->unmatchedGrid);
    QCOMPARE(program.tab()->countedMarker(), quint8(0));
    // The second of four members, not the last: a successful counting moves the selection to the
    // last one, so a failed one that also moved it would show here.
    program.selectMember(1);
    const QStringList shown = program.taxRows();
    // The counting must report exactly one message, so anything recorded while starting or picking
    // is dropped first.
    program.dialogs.clear();

    program.tab()->countButton->setEnabled(true);
    program.click(QStringLiteral("Button24"));
    QCOMPARE(program.memberList()->currentRow(), 1);
    QCOMPARE(program.taxRows(), shown);

    QCOMPARE(program.dialogs.messageTexts(), QStringList{error});
    QCOMPARE(TaxTestProgram::rowsOf(program.meritGrid()), meritBefore);
    QCOMPARE(TaxTestProgram::rowsOf(program.unmatched()->unmatchedGrid), unmatchedBefore);
    QVERIFY(!program.unmatched()->isVisible());
    QCOMPARE(program.tab()->countedMarker(), quint8(0));

    // Saving afterwards shows that nothing changed behind the cells either: the file must keep its
    // bytes whether the save goes through or is refused.
    program.form1()->meritPage->saveButton->setEnabled(true);
    program.click(QStringLiteral("Button12")); // stops on a cell without a number, if there is one
    QCOMPARE(program.readFile(QStringLiteral("\\database\\tableKP.txt")), table);
}

void CountingTest::editsNotAppliedAreNotCounted()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда")}, {QStringLiteral("2")});
    program.startShown();
    program.makeCollection(QStringLiteral("u"),
        {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("3")}}}});
    // Added straight to the list, so Боб is a member for whom no entries were ever applied.
    program.memberList()->addItem(QStringLiteral("Боб"));
    program.selectMember(1);
    program.typeRows({{QStringLiteral("Руда"), QStringLiteral("100")}}); // never applied
    program.selectMember(0);
    program.typeRows({{QStringLiteral("Руда"), QStringLiteral("100")}}); // typed over, not applied
    program.tab()->countButton->setEnabled(true);
    program.click(QStringLiteral("Button24"));
    // Алиса gets 3 × 2 = 6 from her applied quantity, not 200 from the typed one, and Боб gets a
    // row with 0.
    QCOMPARE(TaxTestProgram::rowsOf(program.meritGrid()),
        QStringList({QStringLiteral("Алиса|6|"), QStringLiteral("Боб|0|"), QStringLiteral("||")}));
    QCOMPARE(program.memberList()->currentRow(), 1);
    // Боб is last, so his rows are on show after the counting, and the 100 typed for him is gone.
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("|")}));
}

void CountingTest::countingTwiceAsksFirst()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда")}, {QStringLiteral("2")});
    writeCollection(program, QStringLiteral("c.txt"), {QStringLiteral("Алиса:Руда=5")});
    program.startShown();
    program.pickCollection(QStringLiteral("c.txt"));
    program.tab()->countButton->setEnabled(true);
    program.click(QStringLiteral("Button24"));
    QCOMPARE(program.meritGrid()->cell(1, 1), QStringLiteral("10"));
    // The file loads as not yet counted, so the first counting asks nothing.
    QVERIFY(program.dialogs.boxes.isEmpty());
    // Hidden so that the visibility checks below tell whether the next counting opened it again.
    program.unmatched()->hide();

    // No answer is queued, and the recorded question then counts as refused: neither the points
    // nor the window may change.
    program.click(QStringLiteral("Button24")); // answered "No"
    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().kind, RecordingDialogs::Kind::Question);
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Подсчёт КП"));
    QCOMPARE(program.meritGrid()->cell(1, 1), QStringLiteral("10"));
    QVERIFY(!program.unmatched()->isVisible());

    program.dialogs.questionAnswers.enqueue(true);
    program.click(QStringLiteral("Button24"));
    // A confirmed second counting adds the points again, 10 + 5 × 2 = 20, instead of replacing the
    // earlier result.
    QCOMPARE(program.meritGrid()->cell(1, 1), QStringLiteral("20"));
    QVERIFY(program.unmatched()->isVisible());
}

void CountingTest::windowShownEmptyAfterAnEarlierCounting()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда")}, {QStringLiteral("2")});
    writeCollection(program, QStringLiteral("a.txt"), {QStringLiteral("Алиса:Мех=5")});
    writeCollection(program, QStringLiteral("b.txt"), {QStringLiteral("Боб:Руда=1")});
    program.startShown();
    program.tab()->countButton->setEnabled(true);
    program.pickCollection(QStringLiteral("a.txt"));
    program.click(QStringLiteral("Button24"));
    // Three rows are the heading, the unmatched Мех and the empty last row.
    QCOMPARE(program.unmatched()->unmatchedGrid->rowCount(), 3);
    program.unmatched()->hide();
    program.pickCollection(QStringLiteral("b.txt")); // its file says it was never counted
    program.click(QStringLiteral("Button24"));
    // The marker belongs to the collection: having counted a.txt does not make b.txt ask.
    QVERIFY(program.dialogs.boxes.isEmpty());
    QVERIFY(program.unmatched()->isVisible());
    // Everything in b.txt matches, so the window opens with only its empty row and the Мех left
    // from a.txt is gone.
    QCOMPARE(TaxTestProgram::rowsOf(program.unmatched()->unmatchedGrid), QStringList({QStringLiteral("||")}));
}

TEVRIN_TEST_MAIN(CountingTest)
#include "test_counting.moc"

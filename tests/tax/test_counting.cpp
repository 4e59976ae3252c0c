// The merit-point counting: its results through the program, and the same results as the
// plain nested loops on many generated collections.
#include "support/TestMain.h"
#include "tax/LiteralCounting.h"
#include "tax/TaxTestProgram.h"

#include "tax/TaxCollection.h"

#include <QLabel>

#include <cstring>
#include <limits>
#include <optional>
#include <random>

namespace {

// "nick:name=quantity;name=quantity" for one member of a collection.
TaxMemberBlock blockFrom(const QString& description)
{
    TaxMemberBlock block;
    const qsizetype colon = description.indexOf(u':');
    block.setNick(description.left(colon));
    const QStringList entries = description.mid(colon + 1).split(u';', Qt::SkipEmptyParts);
    for (int entry = 0; entry < entries.size(); ++entry) {
        const QStringList parts = entries[entry].split(u'=');
        block.setEntry(entry, parts[0], parts[1].toInt());
    }
    return block;
}

void writeCollection(const TaxTestProgram& program, const QString& name, const QStringList& members)
{
    std::vector<TaxMemberBlock> blocks;
    for (const QString& member : members)
        blocks.push_back(blockFrom(member));
    std::vector<const TaxMemberBlock*> pointers;
    for (const TaxMemberBlock& block : blocks)
        pointers.push_back(&block);
    program.writeFile(QStringLiteral("\\nalogi\\") + name,
                      TaxCollectionFile::format(TaxCollectionFile::emptyHeader(), 0, QString(), pointers));
}

std::vector<QStringList> splitRows(const QStringList& rows)
{
    std::vector<QStringList> cells;
    for (const QString& row : rows)
        cells.push_back(row.split(u'|'));
    return cells;
}

QStringList withEmptyRow(QStringList rows, int columns)
{
    rows.append(QString(columns - 1, u'|'));
    return rows;
}

QStringList cellsOf(const StringGrid& grid)
{
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row)
        rows.append(grid.rowCells(row).join(u'|'));
    return rows;
}

} // namespace

class CountingTest : public QObject {
    Q_OBJECT
private slots:
    void counting_data();
    void counting();
    void editsNotAppliedAreNotCounted();
    void countingTwiceAsksFirst();
    void windowShownEmptyAfterAnEarlierCounting();
    void sameResultsAsTheNestedLoops();
    void numbersReadAsTheConversionReadsThem_data();
    void numbersReadAsTheConversionReadsThem();
    void pointsReadBackAsTheirText();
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

    QTest::newRow("2,5 a unit, 4 handed in, onto 10")
        << QStringList{"Руда"} << QStringList{"2,5"} << QStringList{"Алиса|10|"} << QStringList{"Алиса:Руда=4"}
        << QStringList{"Алиса|20|"} << QStringList{} << QString();
    QTest::newRow("a tenth a unit, 3 handed in, onto 0")
        << QStringList{"Нить"} << QStringList{"0,1"} << QStringList{"Алиса|0|за крафт"} << QStringList{"Алиса:Нить=3"}
        << QStringList{"Алиса|0,3|за крафт"} << QStringList{} << QString();
    QTest::newRow("member missing from the table gets a row first")
        << QStringList{"Руда"} << QStringList{"3"} << QStringList{"Боб|5|"} << QStringList{"Алиса:Руда=2"}
        << QStringList{"Боб|5|", "Алиса|6|"} << QStringList{} << QString();
    QTest::newRow("letter case differs: unmatched")
        << QStringList{"Руда"} << QStringList{"1"} << QStringList{} << QStringList{"Алиса:руда=5"}
        << QStringList{"Алиса|0|"} << QStringList{"Алиса|руда|5"} << QString();
    QTest::newRow("empty catalogue: everything unmatched")
        << QStringList{} << QStringList{} << QStringList{} << QStringList{"Алиса:Руда=1;Кожа=2", "Боб:"}
        << QStringList{"Алиса|0|", "Боб|0|"} << QStringList{"Алиса|Руда|1", "Алиса|Кожа|2"} << QString();
    QTest::newRow("name at several catalogue positions")
        << QStringList{"Руда", "Кожа", "Руда"} << QStringList{"1", "5", "10"} << QStringList{"Алиса|0|"}
        << QStringList{"Алиса:Руда=2"} << QStringList{"Алиса|22|"} << QStringList{} << QString();
    QTest::newRow("nick in several table rows")
        << QStringList{"Руда"} << QStringList{"3"} << QStringList{"Алиса|1|a", "Боб|0|", "Алиса|2|b"}
        << QStringList{"Алиса:Руда=1"} << QStringList{"Алиса|4|a", "Боб|0|", "Алиса|5|b"} << QStringList{} << QString();
    QTest::newRow("same resource twice counts twice")
        << QStringList{"Руда"} << QStringList{"10"} << QStringList{"Алиса|0|"} << QStringList{"Алиса:Руда=1;Руда=2"}
        << QStringList{"Алиса|30|"} << QStringList{} << QString();
    QTest::newRow("negative quantity subtracts")
        << QStringList{"Руда"} << QStringList{"2"} << QStringList{"Алиса|10|"} << QStringList{"Алиса:Руда=-4"}
        << QStringList{"Алиса|2|"} << QStringList{} << QString();
    QTest::newRow("member without entries")
        << QStringList{"Руда"} << QStringList{"2"} << QStringList{"Алиса|10|"} << QStringList{"Боб:"}
        << QStringList{"Алиса|10|", "Боб|0|"} << QStringList{} << QString();
    QTest::newRow("bad catalogue value stops after earlier additions")
        << QStringList{"Руда", "Кожа"} << QStringList{"1", "1.5"} << QStringList{}
        << QStringList{"Алиса:Руда=2;Кожа=1;Шёлк=1", "Боб:Руда=1"} << QStringList{"Алиса|2|", "Боб|0|"}
        << QStringList{} << "'1.5' is not a valid floating point value.";
    QTest::newRow("empty points cell of a matching nick")
        << QStringList{"Руда"} << QStringList{"1"} << QStringList{"Алиса||"} << QStringList{"Алиса:Руда=1"}
        << QStringList{"Алиса||"} << QStringList{} << "'' is not a valid floating point value.";
    QTest::newRow("empty catalogue name meets the grid's empty row")
        << QStringList{"", "Руда"} << QStringList{"1", "1"} << QStringList{} << QStringList{"Алиса:Руда=1"}
        << QStringList{"Алиса|1|"} << QStringList{} << "'' is not a valid floating point value.";
    QTest::newRow("fewer values than names")
        << QStringList{"Руда", "Кожа"} << QStringList{"1"} << QStringList{} << QStringList{"Алиса:Руда=1;Кожа=1"}
        << QStringList{"Алиса|1|"} << QStringList{} << "List index out of bounds (1)";
    QTest::newRow("earlier members stay counted and listed")
        << QStringList{"Руда"} << QStringList{"1"} << QStringList{"Боб|x|"} << QStringList{"Алиса:Руда=1;Мех=2", "Боб:Руда=1"}
        << QStringList{"Боб|x|", "Алиса|1|"} << QStringList{"Алиса|Мех|2"} << "'x' is not a valid floating point value.";
    QTest::newRow("empty member list")
        << QStringList{"Руда"} << QStringList{"1"} << QStringList{"Алиса|1|"} << QStringList{}
        << QStringList{"Алиса|1|"} << QStringList{} << "List index out of bounds (-1)";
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
    program.meritGrid()->setEntries(splitRows(merit));
    program.pickCollection(QStringLiteral("c.txt"));
    program.tab()->Button24->setEnabled(true);
    program.click(QStringLiteral("Button24"));

    QCOMPARE(TaxTestProgram::rowsOf(program.meritGrid()), withEmptyRow(meritAfter, 3));
    QCOMPARE(TaxTestProgram::rowsOf(program.unmatched()->StringGrid1), withEmptyRow(unmatched, 3));
    QCOMPARE(program.dialogs.messageTexts(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(program.unmatched()->isVisible(), error.isEmpty());
    QCOMPARE(program.tab()->countedMarker(), quint8(error.isEmpty() ? 1 : 0));
    if (error.isEmpty()) {
        const int last = static_cast<int>(collection.size()) - 1;
        QCOMPARE(program.memberList()->currentRow(), last);
        program.pickCollection(QStringLiteral("c.txt")); // the rows on show are the last member's
        const QStringList shown = program.taxRows();
        program.selectMember(last);
        QCOMPARE(program.taxRows(), shown);
    }
}

void CountingTest::editsNotAppliedAreNotCounted()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда")}, {QStringLiteral("2")});
    program.startShown();
    program.makeCollection(QStringLiteral("u"), {{QStringLiteral("Алиса"), {{QStringLiteral("Руда"), QStringLiteral("3")}}}});
    program.memberList()->addItem(QStringLiteral("Боб"));
    program.selectMember(1);
    program.typeRows({{QStringLiteral("Руда"), QStringLiteral("100")}}); // never applied
    program.selectMember(0);
    program.typeRows({{QStringLiteral("Руда"), QStringLiteral("100")}}); // typed over, not applied
    program.tab()->Button24->setEnabled(true);
    program.click(QStringLiteral("Button24"));
    QCOMPARE(TaxTestProgram::rowsOf(program.meritGrid()),
             QStringList({QStringLiteral("Алиса|6|"), QStringLiteral("Боб|0|"), QStringLiteral("||")}));
    QCOMPARE(program.memberList()->currentRow(), 1);
    QCOMPARE(program.taxRows(), QStringList({QStringLiteral("|")}));
}

void CountingTest::countingTwiceAsksFirst()
{
    TaxTestProgram program;
    program.writeCatalogue({QStringLiteral("Руда")}, {QStringLiteral("2")});
    writeCollection(program, QStringLiteral("c.txt"), {QStringLiteral("Алиса:Руда=5")});
    program.startShown();
    program.pickCollection(QStringLiteral("c.txt"));
    program.tab()->Button24->setEnabled(true);
    program.click(QStringLiteral("Button24"));
    QCOMPARE(program.meritGrid()->cell(1, 1), QStringLiteral("10"));
    QVERIFY(program.dialogs.boxes.isEmpty());
    program.unmatched()->hide();

    program.click(QStringLiteral("Button24")); // answered "No"
    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().kind, RecordingDialogs::Kind::Question);
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Подсчёт КП"));
    QCOMPARE(program.meritGrid()->cell(1, 1), QStringLiteral("10"));
    QVERIFY(!program.unmatched()->isVisible());

    program.dialogs.questionAnswers.enqueue(true);
    program.click(QStringLiteral("Button24"));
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
    program.tab()->Button24->setEnabled(true);
    program.pickCollection(QStringLiteral("a.txt"));
    program.click(QStringLiteral("Button24"));
    QCOMPARE(program.unmatched()->StringGrid1->rowCount(), 3);
    program.unmatched()->hide();
    program.pickCollection(QStringLiteral("b.txt")); // its file says it was never counted
    program.click(QStringLiteral("Button24"));
    QVERIFY(program.dialogs.boxes.isEmpty());
    QVERIFY(program.unmatched()->isVisible());
    QCOMPARE(TaxTestProgram::rowsOf(program.unmatched()->StringGrid1), QStringList({QStringLiteral("||")}));
}

// Generated collections with duplicates, missing values, bad numbers and empty names: the
// counting and the plain loops leave the same cells, list the same rows and fail alike.
void CountingTest::sameResultsAsTheNestedLoops()
{
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regionalScope(regional);
    std::mt19937 random(20261222);
    auto pick = [&random](const QStringList& pool) {
        return pool[std::uniform_int_distribution<int>(0, static_cast<int>(pool.size()) - 1)(random)];
    };
    auto count = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QStringList nicks = {"Алиса", "Боб", "Вера", "алиса", "", "Gleb"};
    const QStringList resources = {"Руда", "Кожа", "Нить", "руда", "", "Мех", "Шёлк"};
    const QStringList goodNumbers = {"0", "1", "2,5", "0,1", "-3", "1E3", "10"};
    const QStringList anyNumbers = {"0", "1", "2,5", "0,1", "-3", "1E3", "", "abc", "1.5"};
    const QStringList quantities = {"1", "5", "-5", "3", "0", "7"};

    constexpr int Collections = 1500;
    int failed = 0;
    for (int round = 0; round < Collections; ++round) {
        // a quarter of the rounds with faults, the rest clean so that long sums get compared
        const bool faults = round % 4 == 0;
        QStringList names;
        QStringList values;
        const int catalogue = count(0, 8);
        for (int j = 0; j < catalogue; ++j) {
            names.append(faults ? pick(resources) : pick(resources.mid(0, 4) + resources.mid(5)));
            values.append(pick(faults ? anyNumbers : goodNumbers));
        }
        if (faults && count(0, 3) == 0 && !values.isEmpty())
            values.removeLast();

        StringGrid fastGrid(QStringLiteral("fast"), 3);
        StringGrid literalGrid(QStringLiteral("literal"), 3);
        std::vector<QStringList> rows;
        const int tableRows = count(0, 6);
        for (int t = 0; t < tableRows; ++t)
            rows.push_back({faults ? pick(nicks) : pick(nicks.mid(0, 4) + nicks.mid(5)),
                            pick(faults ? anyNumbers : goodNumbers), QStringLiteral("d%1").arg(t)});
        for (StringGrid* grid : {&fastGrid, &literalGrid}) {
            grid->setEntries(rows);
            if (count(0, 4) == 0)
                grid->setRowCount(grid->rowCount() - 1); // the empty last row deleted by hand
        }
        if (fastGrid.rowCount() != literalGrid.rowCount())
            literalGrid.setRowCount(fastGrid.rowCount());

        QStringList members;
        std::vector<std::vector<TaxEntry>> shown;
        const int memberCount = count(0, 5);
        for (int m = 0; m < memberCount; ++m) {
            members.append(faults ? pick(nicks) : pick(nicks.mid(0, 4) + nicks.mid(5)));
            std::vector<TaxEntry> entries;
            const int entryCount = count(0, 6);
            for (int e = 0; e < entryCount; ++e)
                entries.push_back({pick(resources.mid(0, 4) + resources.mid(5)), pick(quantities)});
            entries.push_back({QString(), QString()}); // the tax grid's empty last row
            shown.push_back(entries);
        }
        const auto showMember = [&shown](int position) { return shown[static_cast<size_t>(position)]; };

        std::vector<UnmatchedResource> fastUnmatched;
        std::vector<UnmatchedResource> literalUnmatched;
        std::optional<QString> fastError;
        std::optional<QString> literalError;
        try {
            MeritCounting(names, values, fastGrid)
                .countCollection(members, showMember, [&](const std::vector<UnmatchedResource>& rows) {
                    fastUnmatched.insert(fastUnmatched.end(), rows.begin(), rows.end());
                });
        } catch (const Failure& failure) {
            fastError = failure.message();
        }
        try {
            literalCounting(members, showMember, names, values, literalGrid,
                            [&](const UnmatchedResource& row) { literalUnmatched.push_back(row); });
        } catch (const Failure& failure) {
            literalError = failure.message();
        }
        const QByteArray where = QByteArray("round ") + QByteArray::number(round);
        QVERIFY2(fastError == literalError, where.constData());
        QVERIFY2(cellsOf(fastGrid) == cellsOf(literalGrid), where.constData());
        QVERIFY2(fastUnmatched == literalUnmatched, where.constData());
        failed += fastError ? 1 : 0;
    }
    // the generator reaches both the failures and the clean ends
    QVERIFY(failed > Collections / 20);
    QVERIFY(failed < Collections / 2);
}

namespace {

// The conversion's value, or its message.
template <typename Convert>
QString outcome(Convert convert)
{
    try {
        return QString::number(convert(), 'g', 17);
    } catch (const Failure& failure) {
        return failure.message();
    }
}

} // namespace

void CountingTest::numbersReadAsTheConversionReadsThem_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"0", "-0", "7", "007", "-12", "3,25", "-0,1", ",5", "5,", "-", ",", "", " 1", "1 ", "+1",
                             "1,2,3", "1.5", "1E3", "1e-2", "abc", "12345678901234567890123456789", "0,000000000000001",
                             "123456789012345678901234567890123", "9,999999999999999999",
                             "999999999999999", "-999999999999999", "1234567890123456", "9007199254740993",
                             "000000000000000007", "-00"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void CountingTest::numbersReadAsTheConversionReadsThem()
{
    QFETCH(QString, text);
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regionalScope(regional);
    QCOMPARE(outcome([&] { return pointsValue(text); }), outcome([&] { return textToReal(text); }));
}

void CountingTest::pointsReadBackAsTheirText()
{
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regionalScope(regional);
    std::mt19937_64 random(1222);
    std::vector<double> values = {0.0, -0.0, 1e15, -1e15, 999999999999999.0, 1e15 + 1, 0.1 + 0.2, 1.0 / 3,
                                  std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 20000; ++i) {
        quint64 bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        // sums as the counting makes them: small decimals times whole numbers
        values.push_back(std::uniform_int_distribution<int>(-500, 500)(random) * 0.1
                         * std::uniform_int_distribution<int>(-50, 50)(random)
                         + std::uniform_int_distribution<int>(0, 100000)(random) * 0.01);
    }
    for (const double value : values) {
        const QString expected = outcome([&] { return textToReal(realToText(value)); });
        QCOMPARE(outcome([&] { return pointsReadBack(value); }), expected);
    }
}

TEVRIN_TEST_MAIN(CountingTest)
#include "test_counting.moc"

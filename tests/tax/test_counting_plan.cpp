// The merit-point counting on its data: the plan it makes, the same results as the plain
// nested loops on many generated collections, and its numbers read as the conversions read them.
#include "support/TestMain.h"
#include "tax/CountingCases.h"
#include "tax/LiteralCounting.h"

#include "core/Regional.h"

#include <cstring>
#include <limits>
#include <optional>
#include <random>

namespace {

QStringList cellsOf(const StringGridModel& grid)
{
    QStringList rows;
    for (const QStringList& row : grid.allRows())
        rows.append(row.join(u'|'));
    return rows;
}

} // namespace

class CountingPlanTest : public QObject {
    Q_OBJECT
private slots:
    void planHoldsBeforeAddedAfter();
    void sameResultsAsTheNestedLoops();
    void numbersReadAsTheConversionReadsThem_data();
    void numbersReadAsTheConversionReadsThem();
    void pointsReadBackAsTheirText();
};

// What a preview of the counting shows: each credited row before, the addition and after.
void CountingPlanTest::planHoldsBeforeAddedAfter()
{
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regionalScope(regional);
    const auto catalogue = CatalogueIndex::of({"Руда", "Кожа"}, {"2,5", "1"});
    const std::vector<CountingMember> members = {
        {"Боб", {{"Руда", "4"}, {"Мех", "1"}, {}}},
        {"Алиса", {{"Кожа", "3"}, {}}},
    };
    const std::vector<QStringList> rows = {{"Алиса", "1,5", "a"}, {"Гена", "7", ""}, {"", "", ""}};
    const CountingPlan plan = planCounting(*catalogue, members, rows);

    QCOMPARE(plan.firstNewRow, 3);
    QCOMPARE(plan.newRows, (std::vector<QStringList>{{"Боб", "10", ""}}));
    QCOMPARE(plan.changes.size(), size_t(2));
    QCOMPARE(plan.changes[0].row, 3);
    QCOMPARE(plan.changes[0].nick, QStringLiteral("Боб"));
    QCOMPARE(plan.changes[0].before, QStringLiteral("0"));
    QCOMPARE(plan.changes[0].after, QStringLiteral("10"));
    QCOMPARE(plan.changes[0].added, 10.0);
    QCOMPARE(plan.changes[1].row, 1);
    QCOMPARE(plan.changes[1].nick, QStringLiteral("Алиса"));
    QCOMPARE(plan.changes[1].before, QStringLiteral("1,5"));
    QCOMPARE(plan.changes[1].after, QStringLiteral("4,5"));
    QCOMPARE(plan.changes[1].added, 3.0);
    QCOMPARE(plan.totalAdded, 13.0);
    QCOMPARE(plan.unmatched, (std::vector<UnmatchedResource>{{"Боб", "Мех", "1"}}));

    // The rows it was made on are untouched until it is applied.
    StringGridModel grid(3);
    fillEntries(grid, {rows[0], rows[1]});
    applyToMeritGrid(plan, grid);
    QCOMPARE(cellsOf(grid).mid(1), QStringList({"Алиса|4,5|a", "Гена|7|", "Боб|10|", "||"}));

    // Values are kept read for the next counting, but only under the separator they were read with.
    const FixedRegional pointRegional(u'.', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional pointScope(pointRegional);
    try {
        const std::vector<QStringList> pointRows = {{"Алиса", "1.5", "a"}, {"", "", ""}};
        planCounting(*catalogue, members, pointRows);
        QFAIL("2,5 read under a point");
    } catch (const Failure& failure) {
        QCOMPARE(failure.message(),
            "Соклановец \"Боб\", ресурс \"Руда\": цена в каталоге (строка 1) \"2,5\" не число." + Unchanged);
    }
}

// Generated collections with duplicates, missing values, bad numbers and empty names: where the
// plain loops succeed the counting leaves the same cells and lists the same rows; where they
// stop part-way, or a nick is named twice or empty with entries, it fails and changes nothing.
void CountingPlanTest::sameResultsAsTheNestedLoops()
{
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regionalScope(regional);
    CountingCases cases(20261222);

    constexpr int Collections = 1500;
    int failed = 0;
    for (int round = 0; round < Collections; ++round) {
        // a quarter of the rounds with faults, the rest clean so that long sums get compared
        const CountingCase made = cases.next(round % 4 == 0);
        StringGridModel fastGrid(3);
        StringGridModel literalGrid(3);
        made.fillGrid(fastGrid);
        made.fillGrid(literalGrid);

        const QStringList fastBefore = cellsOf(fastGrid);
        std::vector<UnmatchedResource> literalUnmatched;
        std::optional<CountingPlan> plan;
        std::optional<QString> literalError;
        try {
            plan = planCounting(*CatalogueIndex::of(made.names, made.values), made.counted, bodyRowsOf(fastGrid));
            applyToMeritGrid(*plan, fastGrid);
        } catch (const Failure&) {
        }
        try {
            literalCounting(
                made.members, [&made](int position) { return made.shown(position); }, made.names, made.values, literalGrid,
                [&](const UnmatchedResource& row) { literalUnmatched.push_back(row); });
        } catch (const Failure& failure) {
            literalError = failure.message();
        }
        const QByteArray where = QByteArray("round ") + QByteArray::number(round);
        QVERIFY2(plan.has_value() == !(literalError || made.refused), where.constData());
        if (plan) {
            QVERIFY2(cellsOf(fastGrid) == cellsOf(literalGrid), where.constData());
            QVERIFY2(plan->unmatched == literalUnmatched, where.constData());
        } else {
            QVERIFY2(cellsOf(fastGrid) == fastBefore, where.constData());
        }
        failed += plan ? 0 : 1;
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

void CountingPlanTest::numbersReadAsTheConversionReadsThem_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"0", "-0", "7", "007", "-12", "3,25", "-0,1", ",5", "5,", "-", ",", "", " 1", "1 ", "+1",
             "1,2,3", "1.5", "1E3", "1e-2", "abc", "12345678901234567890123456789", "0,000000000000001",
             "123456789012345678901234567890123", "9,999999999999999999", "999999999999999", "-999999999999999",
             "1234567890123456", "9007199254740993", "000000000000000007", "-00"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void CountingPlanTest::numbersReadAsTheConversionReadsThem()
{
    QFETCH(QString, text);
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regionalScope(regional);
    QCOMPARE(outcome([&] { return pointsValue(text); }), outcome([&] { return textToReal(text); }));
}

void CountingPlanTest::pointsReadBackAsTheirText()
{
    const FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    const ScopedRegional regionalScope(regional);
    std::mt19937_64 random(1222);
    std::vector<double> values = {0.0, -0.0, 1e15, -1e15, 999999999999999.0, 1e15 + 1, 0.1 + 0.2, 1.0 / 3,
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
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

TEVRIN_TEST_MAIN(CountingPlanTest)
#include "test_counting_plan.moc"

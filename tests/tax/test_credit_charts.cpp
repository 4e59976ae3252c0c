// The words, dates and numbers of the credit charts, in the user's regional format.
#include "support/TestMain.h"

#include "core/Regional.h"
#include "tax/CreditCharts.h"

namespace {

// A history of three collections, the undated one between the two dated ones.
CreditHistory threeCollections()
{
    // The days stand as 8, 1, 5, which is not time order, so the test fails if creditTimeline()
    // keeps the order it is given.
    CreditHistory history;
    history.credits = {{QStringLiteral("08.12.2026.txt"), {QDate(2026, 12, 8), false}, 14.5},
        {QStringLiteral("01.12.2026.txt"), {QDate(2026, 12, 1), false}, -2.5},
        {QStringLiteral("Сбор за март.txt"), {QDate(2026, 12, 5), true}, 0.25}};
    // The sum 14,5 - 2,5 + 0,25. These quarters are exact in binary, so the running totals carry
    // no rounding.
    history.total = 12.25;
    return history;
}

} // namespace

class CreditChartsTest : public QObject {
    Q_OBJECT
private slots:
    void alongTimeInTheUsersFormat_data();
    void alongTimeInTheUsersFormat();
};

// The two formats differ in both separator and date pattern, so a comma or a day order fixed in
// the chart's texts would fail one of the rows.
void CreditChartsTest::alongTimeInTheUsersFormat_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("undatedTip");
    QTest::newRow("Russian") << QChar(u',') << "dd.MM.yyyy" << QStringList{"01.12.2026", "05.12.2026", "08.12.2026"}
                             << "Сбор: Сбор за март.txt\nДата: 05.12.2026 (по времени файла)\nКП за сбор: 0,25\n"
                                "Всего КП: -2,25";
    QTest::newRow("ISO, a point") << QChar(u'.') << "yyyy-MM-dd" << QStringList{"2026-12-01", "2026-12-05", "2026-12-08"}
                                  << "Сбор: Сбор за март.txt\nДата: 2026-12-05 (по времени файла)\nКП за сбор: 0.25\n"
                                     "Всего КП: -2.25";
}

void CreditChartsTest::alongTimeInTheUsersFormat()
{
    QFETCH(QChar, separator);
    QFETCH(QString, dateFormat);
    QFETCH(QStringList, labels);
    QFETCH(QString, undatedTip);
    // Takes the place of the machine's own settings while the chart is made; declared before the
    // scope, it outlives it.
    const FixedRegional regional(separator, dateFormat, QDate(2026, 12, 22));
    const ScopedRegional scope(regional);

    const CreditHistory history = threeCollections();
    const ChartData chart = memberCreditChart(creditTimeline(history));
    QStringList shown;
    for (const ChartBar& bar : chart.bars)
        shown << bar.label;
    QCOMPARE(shown, labels);
    // Bar 1 is the undated collection, whose tip shows the file-time note, a fractional credit and
    // a negative running total together.
    QCOMPARE(chart.bars[1].tip, undatedTip);
    QVERIFY(!chart.bars[0].marked && chart.bars[1].marked && !chart.bars[2].marked);
    // In time order: -2,5, then -2,5 + 0,25 = -2,25, then -2,25 + 14,5 = 12,25. The last point has
    // to meet the history's own total.
    QCOMPARE(chart.line, std::vector<double>({-2.5, -2.25, 12.25}));
    QCOMPARE(chart.line.back(), history.total);
    QCOMPARE(chart.valueAxis, QStringLiteral("КП за сбор"));
    QCOMPARE(chart.lineAxis, QStringLiteral("Всего КП"));
    QCOMPARE(chart.categoryAxis, QStringLiteral("Дата сбора"));
}

TEVRIN_TEST_MAIN(CreditChartsTest)
#include "test_credit_charts.moc"

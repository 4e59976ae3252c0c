// The value axes of the charts: round steps that hold every value and zero.
#include "support/TestMain.h"

#include "charts/AxisScale.h"

class AxisScaleTest : public QObject {
    Q_OBJECT
private slots:
    void roundStepsAroundTheValues_data();
    void roundStepsAroundTheValues();
};

// The limit counts steps, not ticks: -2.5 to 15 with at most 5 gives a step of 5, five ticks and
// four steps. Both ends are widened to a multiple of the step.
void AxisScaleTest::roundStepsAroundTheValues_data()
{
    QTest::addColumn<double>("smallest");
    QTest::addColumn<double>("largest");
    QTest::addColumn<int>("mostSteps");
    QTest::addColumn<QList<double>>("ticks");
    QTest::newRow("positive") << 0.0 << 14.5 << 5 << QList<double>{0, 5, 10, 15};
    QTest::newRow("below zero too") << -2.5 << 15.0 << 5 << QList<double>{-5, 0, 5, 10, 15};
    QTest::newRow("below zero only") << -30.0 << -10.0 << 5 << QList<double>{-30, -20, -10, 0};
    QTest::newRow("a step of 2.5") << 0.0 << 1e6 << 4 << QList<double>{0, 250000, 500000, 750000, 1e6};
    // Equal ends leave no range to divide, so the axis runs from 0 to 1.
    QTest::newRow("all zero") << 0.0 << 0.0 << 5 << QList<double>{0, 0.2, 0.4, 0.6, 0.8, 1};
    QTest::newRow("fractions") << 0.0 << 0.3 << 3 << QList<double>{0, 0.1, 0.2, 0.3};
}

void AxisScaleTest::roundStepsAroundTheValues()
{
    QFETCH(double, smallest);
    QFETCH(double, largest);
    QFETCH(int, mostSteps);
    QFETCH(QList<double>, ticks);
    const AxisScale scale = axisScale(smallest, largest, mostSteps);
    const std::vector<double> made = scale.ticks();
    QCOMPARE(QList<double>(made.begin(), made.end()), ticks);
    QCOMPARE(scale.low, ticks.first());
    QCOMPARE(scale.high, ticks.last());
    // The ends of the axis may lie beyond the values but never inside them, so both values must
    // map into 0 to 1.
    QVERIFY(scale.fraction(smallest) >= 0.0 && scale.fraction(largest) <= 1.0);
}

TEVRIN_TEST_MAIN(AxisScaleTest)
#include "test_axis_scale.moc"

// The credit history's chart: the table's credits along time, one bar per collection.
#include "support/TestMain.h"
#include "tax/ClanBooks.h"

#include "charts/view/BarChart.h"
#include "core/TextConversions.h"
#include "tax/view/CreditHistoryWindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QMap>

namespace {

// Checks the bar chart in the credit history window against the table beside it. The clan's books
// are written to files, the window is shown for one member, and barsOf() and tableCredits() reduce
// chart and table to points by collection, which must match. The later tests drive the same chart
// by pointer and keys, then read colours and bar sizes from the shown widget. Those two wait until
// the window is exposed, because bar positions depend on its laid-out size.
struct ShownBar {
    QString collection;
    double points;
    bool marked;
};

// The chart's bars by the collection their tip names.
QList<ShownBar> barsOf(const BarChart* chart)
{
    QList<ShownBar> bars;
    // The collection is recovered from the tip's first line: "Сбор: Сбор за март.txt" is cut after
    // the first ": " and gives "Сбор за март.txt". A later ": " in a name would be kept, since
    // section() runs to the end.
    for (const ChartBar& bar : chart->chart().bars)
        bars.append({bar.tip.section(u'\n', 0, 0).section(QStringLiteral(": "), 1), bar.value, bar.marked});
    return bars;
}

// The table's КП column added up by collection.
QMap<QString, double> tableCredits(const StringGrid* grid)
{
    QMap<QString, double> credits;
    for (int row = 1; row < grid->rowCount(); ++row) {
        const QString collection = grid->cell(0, row);
        // The grid's empty last row has no collection and must not become an entry.
        if (collection.isEmpty())
            continue;
        // Column 5 may be blank. A blank adds 0 instead of being parsed, and the entry is still
        // created, so a collection that brought nothing stays in the map and needs a bar.
        const QString points = grid->cell(5, row);
        credits[collection] += points.isEmpty() ? 0.0 : textToReal(points);
    }
    return credits;
}

// The pointer moved over the chart, as the window system reports it.
void hover(QWidget* chart, QPoint at)
{
    // No button is held. Qt drops such moves for a widget without mouse tracking, so the test
    // using this relies on the chart having it on.
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
}

} // namespace

class CreditChartTest : public QObject {
    Q_OBJECT
private slots:
    void barsAreTheTablesCredits();
    void hoverAndKeysTellOfABar();
    void followsThePaletteAndSize();
};

void CreditChartTest::barsAreTheTablesCredits()
{
    TaxTestProgram program;
    writeClanBooks(program);
    program.startShown();
    CreditHistoryWindow* window = program.windows->form7.get();
    window->showFor(QStringLiteral("Алиса"));
    const BarChart* chart = window->creditChart;

    const QMap<QString, double> table = tableCredits(window->handInGrid);
    const QList<ShownBar> bars = barsOf(chart);
    QMap<QString, double> charted;
    for (const ShownBar& bar : bars)
        charted[bar.collection] = bar.points;
    // Comparing whole maps catches a collection missing from the chart as well as one the table
    // lacks.
    QCOMPARE(charted, table);
    // Along time, the collections without a day in their names at their files' days, marked.
    QStringList order;
    QList<bool> marked;
    for (const ShownBar& bar : bars) {
        order << bar.collection;
        marked << bar.marked;
    }
    QCOMPARE(order, QStringList({"Пробный.txt", "01.12.2026.txt", "Сбор за март.txt", "08.12.2026.txt"}));
    QCOMPARE(marked, QList<bool>({true, false, true, false}));
    // The line is the running total of the bars: 0, then 0 - 2,5 = -2,5, then -2,5 + 3 = 0,5, then
    // 0,5 + 14,5 = 15, which the total label repeats.
    QCOMPARE(chart->chart().line, std::vector<double>({0.0, -2.5, 0.5, 15.0}));
    QVERIFY(window->totalLabel->text().startsWith(QStringLiteral("Итого КП по сегодняшнему каталогу: 15 ")));
    // The unreadable collection is in neither.
    QCOMPARE(TaxTestProgram::rowsOf(window->unreadGrid), QStringList({"15.12.2026.txt|Stream read error", "|"}));

    QStringList labels;
    for (const ChartBar& bar : chart->chart().bars)
        labels << bar.label;
    QCOMPARE(labels, QStringList({"20.11.2026", "01.12.2026", "05.12.2026", "08.12.2026"}));
    QCOMPARE(chart->chart().bars[2].tip,
        QStringLiteral("Сбор: Сбор за март.txt\nДата: 05.12.2026 (по времени файла)\nКП за сбор: 3\nВсего КП: 0,5"));
    QCOMPARE(chart->chart().markedLegend, QStringLiteral("в названии нет даты: по времени файла"));

    // Another member's history replaces the bars; one without collections leaves none.
    window->nickEdit->setText(QStringLiteral("Вера"));
    window->Button1Click();
    QCOMPARE(barsOf(chart).size(), 1);
    QCOMPARE(chart->chart().bars[0].value, 5.0);
    window->nickEdit->setText(QStringLiteral("Никто"));
    window->Button1Click();
    QVERIFY(chart->chart().bars.empty());
    QCOMPARE(chart->currentBar(), -1);
}

void CreditChartTest::hoverAndKeysTellOfABar()
{
    TaxTestProgram program;
    writeClanBooks(program);
    program.startShown();
    CreditHistoryWindow* window = program.windows->form7.get();
    window->showFor(QStringLiteral("Алиса"));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    BarChart* chart = window->creditChart;
    QCOMPARE(chart->currentBar(), -1);

    hover(chart, chart->barRect(2).center());
    QCOMPARE(chart->currentBar(), 2);
    QVERIFY(chart->currentTip().startsWith(QStringLiteral("Сбор: Сбор за март.txt\n")));
    // A bar of nothing can be pointed at too.
    hover(chart, QPoint(chart->barRect(0).center().x(), chart->barRect(0).top()));
    QCOMPARE(chart->currentBar(), 0);

    // Reached by Tab, the chart tells of its first bar; the arrows go on from there.
    window->handInGrid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->handInGrid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), chart);
    QCOMPARE(chart->currentBar(), 0);
    QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Right);
    QCOMPARE(chart->currentBar(), 2);
    QTest::keyClick(chart, Qt::Key_End);
    // End already stands on the last of the four bars, index 3, so Right must stay there and not
    // wrap to 0. Home followed by Left checks the same at the other end.
    QTest::keyClick(chart, Qt::Key_Right);
    QCOMPARE(chart->currentBar(), 3);
    QCOMPARE(chart->currentTip(),
        QStringLiteral("Сбор: 08.12.2026.txt\nДата: 08.12.2026\nКП за сбор: 14,5\nВсего КП: 15"));
    QTest::keyClick(chart, Qt::Key_Left);
    QCOMPARE(chart->currentBar(), 2);
    QTest::keyClick(chart, Qt::Key_Home);
    QTest::keyClick(chart, Qt::Key_Left);
    QCOMPARE(chart->currentBar(), 0);
}

// Drawn in the window's colours, at the window's size.
void CreditChartTest::followsThePaletteAndSize()
{
    TaxTestProgram program;
    writeClanBooks(program);
    program.startShown();
    CreditHistoryWindow* window = program.windows->form7.get();
    QPalette palette = window->palette();
    palette.setColor(QPalette::Base, QColor(20, 30, 40));
    palette.setColor(QPalette::Highlight, QColor(200, 120, 10));
    // Set on the window and not on the chart, so the colours have to reach the chart by
    // inheritance.
    window->setPalette(palette);
    window->showFor(QStringLiteral("Алиса"));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    BarChart* chart = window->creditChart;

    const QImage picture = chart->grab().toImage();
    // The grabbed picture is in device pixels while the chart's points are not: at a ratio of 2,
    // point (3, 100) is read at (6, 200).
    const qreal scale = picture.devicePixelRatio();
    const auto pixel = [&](QPoint at) { return picture.pixelColor((QPointF(at) * scale).toPoint()); };
    QCOMPARE(pixel(QPoint(3, chart->height() / 2)), QColor(20, 30, 40));
    QCOMPARE(pixel(chart->barRect(3).center()), QColor(200, 120, 10)); // a dated bar, filled

    const QRect before = chart->barRect(3);
    window->resize(window->width() + 200, window->height() + 100);
    // A layout passes the new size on through posted events, so these are run before the bar is
    // measured again.
    QCoreApplication::processEvents();
    QVERIFY(chart->barRect(3).width() > before.width());
    QVERIFY(chart->barRect(3).height() > before.height());
}

TEVRIN_TEST_MAIN(CreditChartTest)
#include "test_credit_chart.moc"

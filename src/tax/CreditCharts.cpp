/*
 * Turns a member's timeline and the clan's summary into chart data with axis words, bars and
 * tooltips. The two charts along time start from alongTime and add one line point per bar, while
 * the chart of top members has bars only. Nothing is sorted here: the order of the bars, and with
 * it the running totals and places, is the order of the input.
 */
#include "tax/CreditCharts.h"

#include "core/Regional.h"
#include "core/TextConversions.h"

#include <algorithm>

namespace {

const QString ByFileTime = QStringLiteral("по времени файла");

QString dateText(const QDate& day)
{
    return day.toString(Regional::current().shortDateFormat());
}

// The words both charts along time share.
ChartData alongTime(const QString& barWords, const QString& emptyText)
{
    ChartData chart;
    chart.valueAxis = barWords;
    chart.lineAxis = QStringLiteral("Всего КП");
    chart.categoryAxis = QStringLiteral("Дата сбора");
    chart.barLegend = barWords;
    chart.lineLegend = QStringLiteral("Всего КП с начала");
    chart.markedLegend = QStringLiteral("в названии нет даты: по времени файла");
    chart.emptyText = emptyText;
    chart.labelsInOrder = true;
    return chart;
}

} // namespace

QString collectionDayText(const CollectionDay& day)
{
    const QString date = dateText(day.day);
    // The mark follows the date in brackets, as in "date (по времени файла)"; a day taken from the
    // name stands alone.
    return day.byFileTime ? QStringLiteral("%1 (%2)").arg(date, ByFileTime) : date;
}

ChartData memberCreditChart(const std::vector<TimelineBar>& timeline)
{
    ChartData chart = alongTime(QStringLiteral("КП за сбор"), QStringLiteral("Сборов с этим соклановцем нет"));
    for (const TimelineBar& bar : timeline) {
        // All four texts go into a single arg call, which replaces them at once, so a "%2" inside
        // a collection's name stays as it is.
        chart.bars.push_back({dateText(bar.day.day), bar.points,
            QStringLiteral("Сбор: %1\nДата: %2\nКП за сбор: %3\nВсего КП: %4")
                .arg(bar.collection, collectionDayText(bar.day), realToText(bar.points), realToText(bar.runningTotal)),
            bar.day.byFileTime});
        // The timeline already carries the running total, so the line takes it as it stands.
        chart.line.push_back(bar.runningTotal);
    }
    return chart;
}

ChartData collectionTotalsChart(const ClanSummary& summary)
{
    ChartData chart = alongTime(QStringLiteral("КП за сбор"), QStringLiteral("За это время сборов нет"));
    // The summary holds no running total, so it is built here and relies on the collections being
    // earliest first: points of 10, 5 and 20 give a line of 10, 15 and 35.
    double running = 0.0;
    for (const CollectionTotal& collection : summary.collections) {
        running += collection.points;
        chart.bars.push_back({dateText(collection.day.day), collection.points,
            QStringLiteral("Сбор: %1\nДата: %2\nСоклановцев: %3\nКП за сбор: %4\nВсего КП: %5")
                .arg(collection.collection, collectionDayText(collection.day))
                .arg(collection.members)
                .arg(realToText(collection.points), realToText(running)),
            collection.day.byFileTime});
        chart.line.push_back(running);
    }
    return chart;
}

ChartData topMembersChart(const ClanSummary& summary, int count)
{
    ChartData chart;
    chart.valueAxis = QStringLiteral("КП");
    chart.categoryAxis = QStringLiteral("Соклановец");
    chart.barLegend = QStringLiteral("КП за выбранное время");
    chart.emptyText = QStringLiteral("За это время никто ничего не сдал");
    // A negative count becomes 0 before the cast, since as a size_t it would turn into a huge
    // number and show everyone. With 3 members, a count of 10 shows 3 and a count of -1 shows
    // none.
    const size_t shown = std::min(summary.members.size(), static_cast<size_t>(std::max(0, count)));
    // The first places are the top ones because the summary keeps its members by falling points;
    // index 0 is written as place 1.
    for (size_t place = 0; place < shown; ++place) {
        const MemberTotal& member = summary.members[place];
        chart.bars.push_back({member.nick, member.points,
            QStringLiteral("Место: %1\nНик: %2\nКП: %3\nСборов: %4")
                .arg(place + 1)
                .arg(member.nick, realToText(member.points))
                .arg(member.collections),
            false});
    }
    return chart;
}

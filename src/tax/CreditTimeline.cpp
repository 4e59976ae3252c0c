/*
 * Puts a member's credits in order of day and gives each the sum so far.
 */
#include "tax/CreditTimeline.h"

#include <algorithm>

std::vector<TimelineBar> creditTimeline(const CreditHistory& history)
{
    std::vector<TimelineBar> bars;
    bars.reserve(history.credits.size());
    for (const CollectionCredit& credit : history.credits)
        bars.push_back({credit.collection, credit.day, credit.points, 0.0});
    std::stable_sort(bars.begin(), bars.end(),
        [](const TimelineBar& a, const TimelineBar& b) { return a.day.day < b.day.day; });
    // Summing has to follow the sort: credits of 5 and then 3 by day give totals of 5 and 8.
    double running = 0.0;
    for (TimelineBar& bar : bars) {
        running += bar.points;
        bar.runningTotal = running;
    }
    return bars;
}

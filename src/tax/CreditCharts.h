#pragma once

#include "charts/ChartData.h"
#include "tax/ClanSummary.h"
#include "tax/CreditTimeline.h"

#include <vector>

// The charts of the credit history and of the clan's summary, their words in Russian, their
// dates and numbers in the user's regional format.

// A member's credit per collection along time, with the running total.
ChartData memberCreditChart(const std::vector<TimelineBar>& timeline);
// Each collection's total along time, with the running total.
ChartData collectionTotalsChart(const ClanSummary& summary);
// The `count` members credited most.
ChartData topMembersChart(const ClanSummary& summary, int count);

// A collection's day as the charts and tables write it, with a mark when the file's time gave it.
QString collectionDayText(const CollectionDay& day);

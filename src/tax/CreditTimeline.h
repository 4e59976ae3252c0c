#pragma once

#include "tax/CreditHistory.h"

#include <vector>

// One bar of a member's chart: a collection's credit, and all credited up to it.
struct TimelineBar {
    QString collection;
    CollectionDay day;
    double points = 0.0;
    double runningTotal = 0.0;
};

// The history's collections along time, the earliest first; those of one day in the history's
// order. The running totals add up to the history's total.
std::vector<TimelineBar> creditTimeline(const CreditHistory& history);

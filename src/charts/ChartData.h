#pragma once

#include <QString>

#include <vector>

// One bar: its label under the axis, its value, and what pointing at it tells.
struct ChartBar {
    QString label;
    double value = 0.0;
    QString tip;         // lines joined by '\n'
    bool marked = false; // drawn hatched; the legend's `markedLegend` says why
};

// What a bar chart shows, in the words and numbers it shows them: bars on the left axis, and
// optionally a line (one value per bar) on an axis of its own on the right.
struct ChartData {
    QString valueAxis;
    QString lineAxis;
    QString categoryAxis;
    QString barLegend;
    QString lineLegend;
    QString markedLegend; // shown when a bar is marked
    QString emptyText;    // shown in place of the chart when there are no bars
    std::vector<ChartBar> bars;
    std::vector<double> line;
    // The labels run in order (days), so where they do not all fit every few of them stand for
    // the rest; other labels are cut to their bar's width.
    bool labelsInOrder = false;

    bool hasLine() const { return !bars.empty() && line.size() == bars.size(); }
    bool anyMarked() const;
};

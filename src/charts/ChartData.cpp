#include "charts/ChartData.h"

#include <algorithm>

bool ChartData::anyMarked() const
{
    return std::any_of(bars.begin(), bars.end(), [](const ChartBar& bar) { return bar.marked; });
}

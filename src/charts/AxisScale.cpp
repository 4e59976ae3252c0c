#include "charts/AxisScale.h"

#include <algorithm>
#include <cmath>

double AxisScale::tick(long long index) const
{
    const double units = double(index) * factor;
    return exponent >= 0 ? units * std::pow(10.0, exponent) : units / std::pow(10.0, -exponent);
}

std::vector<double> AxisScale::ticks() const
{
    std::vector<double> values;
    for (long long i = firstTick; i <= lastTick; ++i)
        values.push_back(tick(i));
    return values;
}

AxisScale axisScale(double smallest, double largest, int mostSteps)
{
    double low = std::min(0.0, smallest);
    double high = std::max(0.0, largest);
    if (!std::isfinite(low) || !std::isfinite(high))
        return {};
    if (high - low <= 0.0)
        high = low + 1.0;
    const int steps = std::max(1, mostSteps);
    AxisScale scale;
    scale.exponent = static_cast<int>(std::floor(std::log10((high - low) / steps)));
    scale.factor = 10.0;
    const double power = std::pow(10.0, scale.exponent);
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
        const double step = factor * power;
        if (std::ceil(high / step - 1e-9) - std::floor(low / step + 1e-9) <= steps) {
            scale.factor = factor;
            break;
        }
    }
    const double step = scale.factor * power;
    scale.firstTick = std::llround(std::floor(low / step + 1e-9));
    scale.lastTick = std::llround(std::ceil(high / step - 1e-9));
    scale.low = scale.tick(scale.firstTick);
    scale.high = scale.tick(scale.lastTick);
    return scale;
}

#pragma once

#include <vector>

// A value axis on round steps (1, 2, 2.5 or 5 times a power of ten) from `low` to `high`, which
// hold every value shown and zero.
struct AxisScale {
    double low = 0.0;
    double high = 1.0;
    // The step is factor × 10^exponent; each tick is worked out from them, not summed, so that
    // it is the round value itself (0.3, not 0.30000000000000004).
    double factor = 1.0;
    int exponent = 0;
    long long firstTick = 0; // low = firstTick steps
    long long lastTick = 1;

    double tick(long long index) const;
    std::vector<double> ticks() const;
    // Where `value` lies from low (0) to high (1).
    double fraction(double value) const { return (value - low) / (high - low); }
};

// The axis for values from `smallest` to `largest` with at most `mostSteps` steps (at least 1).
AxisScale axisScale(double smallest, double largest, int mostSteps);

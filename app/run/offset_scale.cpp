#include "run/offset_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

PlotScale scale_holding(double largest)
{
    // A tenth beyond the farthest point, so that no point sits on the frame.
    double wanted = std::max(1.0, largest + largest / 10);
    if (!std::isfinite(wanted))
        wanted = std::numeric_limits<double>::max();
    // Two to four gridlines each way.
    const double rough = wanted / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (const double multiple : {1.0, 2.0, 5.0}) {
        if (multiple * power >= rough) {
            step = multiple * power;
            break;
        }
    }
    double extent = std::ceil(wanted / step) * step;
    if (!std::isfinite(extent)) // beyond the largest double: the last step that fits
        extent = std::floor(std::numeric_limits<double>::max() / step) * step;
    return {extent, step};
}

double largest_shown(const OffsetJudgement& judged)
{
    double largest = 0;
    const auto hold = [&largest](double value) {
        if (std::isfinite(value))
            largest = std::max(largest, std::fabs(value));
    };
    for (const FixtureRecord& fixture : judged.fixtures) {
        hold(fixture.pan_offset);
        hold(fixture.tilt_offset);
        if (judged.presets > 1)
            for (const PairOffsets& pair : fixture.pairs) {
                hold(pair.pan_offset);
                hold(pair.tilt_offset);
            }
    }
    return largest;
}

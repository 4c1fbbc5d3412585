#include "run/offset_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Holds offsets up to `largest` degrees (a magnitude).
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

// The largest finite offset of `point`, its pairs' own as drawn among them.
double farthest(const ShownOffsets& point)
{
    double largest = 0;
    const auto hold = [&largest](double value) {
        if (std::isfinite(value))
            largest = std::max(largest, std::fabs(value));
    };
    hold(point.pan);
    hold(point.tilt);
    for (const QPointF& own : point.presets) {
        const QPointF drawn = pair_drawn(point.pan, own);
        hold(drawn.x());
        hold(drawn.y());
    }
    return largest;
}

} // namespace

QPointF pair_drawn(double fit_pan, const QPointF& own)
{
    if (!std::isfinite(fit_pan) || !std::isfinite(own.x()))
        return own;
    // Angles of pan a whole turn apart point the same way.
    return {fit_pan + std::remainder(own.x() - fit_pan, 360.0), own.y()};
}

PlotScale plot_scale(const QVector<ShownOffsets>& shown)
{
    double plain = 0;
    bool any_plain = false;
    for (const ShownOffsets& point : shown)
        if (!point.flagged) {
            plain = std::max(plain, farthest(point));
            any_plain = true;
        }
    constexpr double quarter_turn = 90;
    const double far_out = std::max(quarter_turn, 10 * std::max(1.0, plain));
    double largest = plain;
    for (const ShownOffsets& point : shown)
        if (point.flagged) {
            const double own = farthest(point);
            if (!any_plain || own <= far_out)
                largest = std::max(largest, own);
        }
    return scale_holding(largest);
}

QVector<ShownOffsets> shown_offsets(const OffsetJudgement& judged)
{
    QVector<ShownOffsets> shown;
    shown.reserve(qsizetype(judged.fixtures.size()));
    for (const FixtureRecord& fixture : judged.fixtures) {
        ShownOffsets point;
        point.pan = fixture.pan_offset;
        point.tilt = fixture.tilt_offset;
        point.flagged = judged.flagged(fixture);
        if (judged.presets > 1)
            for (const PairOffsets& pair : fixture.pairs)
                point.presets << QPointF(pair.pan_offset, pair.tilt_offset);
        shown << point;
    }
    return shown;
}

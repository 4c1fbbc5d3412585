#include "run/offset_layout.h"

#include "run/offset_scale.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Where the picture draws a value, in grid units; a value that is not
// finite sits on the axis, and one beyond the scale (a flagged fixture far
// out, which the scale does not hold) at the layout's edge.
double grid_units(double value, const PlotScale& scale)
{
    if (!std::isfinite(value))
        return 0.0;
    const double units = value / scale.extent * layout_half_side;
    return std::clamp(units, -double(layout_half_side), double(layout_half_side));
}

// Places the elements of one row, given in the order of their wanted x
// (grid units), at least a unit apart and as near their wanted places as
// can be: with z = x - i the gap becomes z never falling, and the nearest
// such z is the pooled means of the wanted z (pool adjacent violators), in
// one pass.
void spread_row(const std::vector<int>& row, const std::vector<double>& wanted_x, QVector<LayoutPlace>& places)
{
    struct Pool {
        double sum = 0;
        long long count = 0;
        double mean() const { return sum / double(count); }
    };
    std::vector<Pool> pools;
    pools.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        pools.push_back({wanted_x[std::size_t(row[i])] - double(i), 1});
        while (pools.size() > 1 && pools[pools.size() - 2].mean() >= pools.back().mean()) {
            pools[pools.size() - 2].sum += pools.back().sum;
            pools[pools.size() - 2].count += pools.back().count;
            pools.pop_back();
        }
    }
    // Each pool's z in whole hundredths, and each element a whole unit after
    // the one before it within its pool: the gaps stay exact.
    std::size_t i = 0;
    for (const Pool& pool : pools) {
        const long long z = std::llround(pool.mean() * 100);
        for (long long k = 0; k < pool.count; ++k, ++i)
            places[row[i]].x_hundredths = z + 100 * static_cast<long long>(i);
    }
}

} // namespace

QVector<LayoutPlace> offset_layout(const OffsetJudgement& judged)
{
    const PlotScale scale = plot_scale(shown_offsets(judged));
    QVector<LayoutPlace> places;
    std::vector<double> wanted_x;
    for (int i = 0; i < judged.fixtures.size(); ++i) {
        const FixtureRecord& fixture = judged.fixtures.at(i);
        if (fixture.pan_offset == 0 && fixture.tilt_offset == 0)
            continue;
        LayoutPlace place;
        place.fixture = i;
        place.y_hundredths = 100 * std::llround(grid_units(fixture.tilt_offset, scale));
        place.checked = fixture.checked();
        places << place;
        wanted_x.push_back(grid_units(fixture.pan_offset, scale));
    }
    // The elements row by row, each row in the order of the wanted x, ties
    // in the judgement's order.
    std::vector<int> order(std::size_t(places.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (places.at(a).y_hundredths != places.at(b).y_hundredths)
            return places.at(a).y_hundredths < places.at(b).y_hundredths;
        return wanted_x[std::size_t(a)] < wanted_x[std::size_t(b)];
    });
    std::vector<int> row;
    for (std::size_t k = 0; k < order.size(); ++k) {
        row.push_back(order[k]);
        if (k + 1 == order.size() || places.at(order[k + 1]).y_hundredths != places.at(order[k]).y_hundredths) {
            spread_row(row, wanted_x, places);
            row.clear();
        }
    }
    return places;
}

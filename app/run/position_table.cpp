#include "run/position_table.h"

#include <algorithm>
#include <numeric>

PositionTable::PositionTable(QVector<FixtureAddress> seen, QVector<double> values)
    : addresses_(std::move(seen)), values_(std::move(values))
{
    Q_ASSERT(values_.size() == addresses_.size());
    index_by_address();

    // A fixture seen again: its first place takes the last value, the later
    // places go. Exports name each fixture once, so this is rare.
    QVector<bool> repeated;
    for (qsizetype run = 0; run < by_address_.size();) {
        qsizetype end = run + 1;
        while (end < by_address_.size() && addresses_.at(by_address_.at(end)) == addresses_.at(by_address_.at(run)))
            ++end;
        if (end - run > 1) {
            if (repeated.isEmpty())
                repeated.fill(false, addresses_.size());
            // The index is stable: a fixture's places stand in the order seen.
            values_[by_address_.at(run)] = values_.at(by_address_.at(end - 1));
            for (qsizetype i = run + 1; i < end; ++i)
                repeated[by_address_.at(i)] = true;
        }
        run = end;
    }
    if (repeated.isEmpty())
        return;

    qsizetype kept = 0;
    for (qsizetype i = 0; i < addresses_.size(); ++i) {
        if (repeated.at(i))
            continue;
        addresses_[kept] = addresses_.at(i);
        values_[kept] = values_.at(i);
        ++kept;
    }
    addresses_.remove(kept, addresses_.size() - kept);
    values_.remove(kept, values_.size() - kept);
    index_by_address();
}

void PositionTable::index_by_address()
{
    by_address_.resize(addresses_.size());
    std::iota(by_address_.begin(), by_address_.end(), 0);
    // Stable, so that the places of one fixture keep the order they were seen in.
    std::stable_sort(by_address_.begin(), by_address_.end(),
                     [this](int a, int b) { return addresses_.at(a) < addresses_.at(b); });
}

PositionTable PositionTable::with_values(QVector<double> values) const
{
    Q_ASSERT(values.size() == addresses_.size());
    PositionTable table = *this;
    table.values_ = std::move(values);
    return table;
}

int PositionTable::place_of(const FixtureAddress& address) const
{
    const auto found =
        std::lower_bound(by_address_.begin(), by_address_.end(), address,
                         [this](int place, const FixtureAddress& a) { return addresses_.at(place) < a; });
    return found != by_address_.end() && addresses_.at(*found) == address ? *found : -1;
}

int PositionTable::first_difference(const PositionTable& other) const
{
    const int common = std::min(size(), other.size());
    for (int i = 0; i < common; ++i)
        if (addresses_.at(i) != other.addresses_.at(i))
            return i;
    return common;
}

#include "position_table.h"

#include <algorithm>

void PositionTable::insert(const FixtureAddress& address, double value)
{
    const auto found = index_.constFind(address);
    if (found != index_.constEnd()) {
        values_[*found] = value;
        return;
    }
    index_.insert(address, int(addresses_.size()));
    addresses_.append(address);
    values_.append(value);
}

PositionTable PositionTable::with_values(QVector<double> values) const
{
    Q_ASSERT(values.size() == addresses_.size());
    PositionTable table = *this;
    table.values_ = std::move(values);
    return table;
}

int PositionTable::first_difference(const PositionTable& other) const
{
    const int common = std::min(size(), other.size());
    for (int i = 0; i < common; ++i)
        if (addresses_.at(i) != other.addresses_.at(i))
            return i;
    return common;
}

/*
 * Keeps ids and values in parallel lists, with a hash giving each id's position in both.
 */
#include "position_table.h"

#include <algorithm>

void PositionTable::insert(const QString& fixture_id, double value)
{
    const auto found = index_.constFind(fixture_id);
    if (found != index_.constEnd()) {
        values_[*found] = value;
        return;
    }
    // Must precede the append: the size is still the new id's position.
    index_.insert(fixture_id, ids_.size());
    ids_.append(fixture_id);
    values_.append(value);
}

int PositionTable::first_difference(const PositionTable& other) const
{
    const int common = std::min(size(), other.size());
    for (int i = 0; i < common; ++i)
        if (ids_.at(i) != other.ids_.at(i))
            return i;
    // Ids 1, 2 against 1, 2, 3 give 2.
    return common;
}

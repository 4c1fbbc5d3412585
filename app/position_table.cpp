#include "position_table.h"

void PositionTable::insert(const QString& fixture_id, double value)
{
    const auto found = index_.constFind(fixture_id);
    if (found != index_.constEnd()) {
        values_[*found] = value;
        return;
    }
    index_.insert(fixture_id, ids_.size());
    ids_.append(fixture_id);
    values_.append(value);
}

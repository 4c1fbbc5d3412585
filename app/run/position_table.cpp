#include "position_table.h"

#include <algorithm>
#include <numeric>

namespace {

// Any strict order in which equal addresses are neighbours will do; kind and
// head first, as they are the cheapest to compare.
bool before(const FixtureAddress& a, const FixtureAddress& b)
{
    if (a.kind() != b.kind())
        return a.kind() < b.kind();
    const qsizetype a_head = a.head() ? a.head()->size() : -1;
    const qsizetype b_head = b.head() ? b.head()->size() : -1;
    if (a_head != b_head)
        return a_head < b_head;
    return a.number() < b.number();
}

} // namespace

PositionTable::PositionTable(QVector<FixtureAddress> seen, QVector<double> values)
    : addresses_(std::move(seen)), values_(std::move(values)), by_address_(addresses_.size())
{
    Q_ASSERT(values_.size() == addresses_.size());
    std::iota(by_address_.begin(), by_address_.end(), 0);
    // Stable, so that of the places of one fixture the first comes first.
    std::stable_sort(by_address_.begin(), by_address_.end(),
                     [this](int a, int b) { return before(addresses_.at(a), addresses_.at(b)); });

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
            const int first = by_address_.at(run);
            values_[first] = values_.at(*std::max_element(by_address_.begin() + run, by_address_.begin() + end));
            for (qsizetype i = run + 1; i < end; ++i)
                repeated[by_address_.at(i)] = true;
        }
        run = end;
    }
    if (repeated.isEmpty())
        return;

    QVector<int> new_place(addresses_.size(), -1);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < addresses_.size(); ++i) {
        if (repeated.at(i))
            continue;
        new_place[i] = int(kept);
        addresses_[kept] = addresses_.at(i);
        values_[kept] = values_.at(i);
        ++kept;
    }
    addresses_.remove(kept, addresses_.size() - kept);
    values_.remove(kept, values_.size() - kept);
    by_address_.erase(std::remove_if(by_address_.begin(), by_address_.end(), [&](int i) { return repeated.at(i); }),
                      by_address_.end());
    for (int& place : by_address_)
        place = new_place.at(place);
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
                         [this](int place, const FixtureAddress& a) { return before(addresses_.at(place), a); });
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

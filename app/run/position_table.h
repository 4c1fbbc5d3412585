// Fixture address -> value, in the order the fixtures were first seen in an
// export.
#pragma once

#include "run/fixture_address.h"

#include <QVector>

// Ids stay text throughout: "0101" and "101" are two fixtures, and an id is
// listed and written exactly as the console exported it.
class PositionTable {
public:
    PositionTable() = default;
    // The fixtures in the order they were seen, each with its value: a
    // fixture seen again gets the later value and keeps its first place.
    PositionTable(QVector<FixtureAddress> seen, QVector<double> values);
    // The same fixtures in the same order with other values, one per place;
    // the fixtures and their index are shared, not copied.
    PositionTable with_values(QVector<double> values) const;

    int size() const { return int(addresses_.size()); }
    bool isEmpty() const { return addresses_.isEmpty(); }
    const FixtureAddress& address_at(int position) const { return addresses_.at(position); }
    double value_at(int position) const { return values_.at(position); }
    // The fixture's place, counted from 0; -1 when the table lacks it.
    int place_of(const FixtureAddress& address) const;

    // Same fixtures in the same order: the address sequences are equal, kind,
    // id and head alike.
    bool same_fixtures(const PositionTable& other) const { return addresses_ == other.addresses_; }
    // The first place, counted from 0, where the address sequences differ (one
    // of them may have ended there); size() when they are the same.
    int first_difference(const PositionTable& other) const;

private:
    void index_by_address();

    QVector<FixtureAddress> addresses_;
    QVector<double> values_;
    // The places ordered by address, searched by halves. A hundred thousand
    // fixtures take 4 bytes each here, where a hash of addresses would take
    // ten times as much beside the tables of a large show.
    QVector<int> by_address_;
};

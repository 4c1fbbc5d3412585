// Fixture id -> value, in the order the fixtures were first seen in an export.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Fixture ids stay text throughout: "0101" and "101" are two fixtures, and an
// id is listed and written exactly as the console exported it.
class PositionTable {
public:
    // A fixture seen again gets the new value and keeps its first place.
    void insert(const QString& fixture_id, double value);

    int size() const { return ids_.size(); }
    bool isEmpty() const { return ids_.isEmpty(); }
    const QStringList& fixture_ids() const { return ids_; }
    double value_at(int position) const { return values_.at(position); }

    // Same fixtures in the same order: the id sequences are equal, compared as text.
    bool same_fixtures(const PositionTable& other) const { return ids_ == other.ids_; }
    // The first place, counted from 0, where the id sequences differ (one of
    // them may have ended there); size() when they are the same.
    int first_difference(const PositionTable& other) const;

private:
    QStringList ids_;
    QVector<double> values_;
    QHash<QString, int> index_;
};

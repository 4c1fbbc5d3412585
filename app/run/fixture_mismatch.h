// Where and why two exports of one preset hold other fixtures: the first
// place their tables differ, and the fixtures that make them differ, so that
// the user need not compare thousands of listed lines by eye.
#pragma once

#include "run/fixture_address.h"
#include "run/preset_reader.h"

#include <QVector>

#include <optional>

// A fixture that one export holds and the other does not, or holds without
// one of its attributes.
struct MismatchCulprit {
    enum class Kind : unsigned char {
        OnlyInReference, // wyg.xml holds `fixture`, corrected.xml does not hold it at all
        OnlyInCorrected, // the other way round
        NoneInCorrected, // both hold `fixture`, but corrected.xml has no value of `pan`'s attribute for it
        NoneInReference, // the other way round
    };
    Kind kind = Kind::OnlyInReference;
    FixtureAddress fixture;
    bool pan = true; // else TILT; for NoneIn… only
};

// Where the exports' fixtures first differ: in the pair of presets
// `preset`, at `place` (from 0) of the PAN tables, or of the TILT tables
// where the PAN tables agree; none where a table has ended there. Then the
// fixtures that make them differ: those only in wyg.xml (in its order),
// those only in corrected.xml (in its), then those both hold where one
// export lacks an attribute (wyg.xml's first); at most `culprits_kept` of
// them, with the count of the rest. No culprit at all means both hold the
// same fixtures with the same attributes, in another order.
struct FixtureMismatch {
    static constexpr int culprits_kept = 10;

    int preset = 0;
    bool pan = true;
    int place = 0;
    std::optional<FixtureAddress> in_reference;
    std::optional<FixtureAddress> in_corrected;
    QVector<MismatchCulprit> culprits;
    int more_culprits = 0;

    bool reordered() const { return culprits.isEmpty(); }
};

// Both exports hold the same fixtures in the same order, PAN and TILT alike.
bool same_fixtures(const PresetTables& reference, const PresetTables& corrected);

// How the pair of presets `preset` differs; its tables and listings as read.
// Only for a pair that does not hold the same fixtures.
FixtureMismatch find_mismatch(int preset, const PresetTables& reference, const PresetListing& reference_listing,
                              const PresetTables& corrected, const PresetListing& corrected_listing);

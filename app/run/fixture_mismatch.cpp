/*
 * Explains why two exports of one preset disagree. find_mismatch() locates the first differing
 * place in the PAN or TILT tables, then takes each export's fixtures in listing order and looks
 * them up in the other export's tables. The helpers add to one shared FixtureMismatch, so the
 * order of their calls decides which culprits are kept and which are only counted.
 */
#include "run/fixture_mismatch.h"

namespace {

// The fixtures that an export's preset names, each once, in the order it
// first names them: PAN and TILT values interleave in the export.
QVector<FixtureAddress> fixtures_in_order(const PresetTables& tables, const PresetListing& listing)
{
    // One flag per table place, so a repeated fixture is recognised by its place, without
    // searching `order`.
    QVector<bool> pan_named(tables.pan.size(), false);
    QVector<bool> tilt_named(tables.tilt.size(), false);
    QVector<FixtureAddress> order;
    order.reserve(std::max(tables.pan.size(), tables.tilt.size()));
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const FixtureAddress& fixture = listing.fixture(i);
        const int pan_at = tables.pan.place_of(fixture);
        const int tilt_at = tables.tilt.place_of(fixture);
        // Must be read before the flags are set below, or every fixture would count as named
        // already.
        const bool named = (pan_at >= 0 && pan_named.at(pan_at)) || (tilt_at >= 0 && tilt_named.at(tilt_at));
        if (pan_at >= 0)
            pan_named[pan_at] = true;
        if (tilt_at >= 0)
            tilt_named[tilt_at] = true;
        if (!named)
            order << fixture;
    }
    return order;
}

bool holds(const PresetTables& tables, const FixtureAddress& fixture)
{
    return tables.pan.place_of(fixture) >= 0 || tables.tilt.place_of(fixture) >= 0;
}

const PositionTable& table(const PresetTables& tables, bool pan)
{
    return pan ? tables.pan : tables.tilt;
}

// Keeps the first culprits and counts the rest.
void found(FixtureMismatch& mismatch, const MismatchCulprit& culprit)
{
    // With ten culprits stored, an eleventh leaves the list as it is and makes `more_culprits` 1.
    if (mismatch.culprits.size() < FixtureMismatch::culprits_kept)
        mismatch.culprits << culprit;
    else
        ++mismatch.more_culprits;
}

// The fixtures of `order` (one export's) that `other` does not hold at all.
void only_in(FixtureMismatch& mismatch, MismatchCulprit::Kind kind, const QVector<FixtureAddress>& order,
             const PresetTables& other)
{
    // The `true` only fills `pan`, which has no meaning for the two OnlyIn kinds.
    for (const FixtureAddress& fixture : order)
        if (!holds(other, fixture))
            found(mismatch, {kind, fixture, true});
}

// The fixtures of `order` that `other` holds without an attribute that
// `tables` has for them.
void attributes_lacking(FixtureMismatch& mismatch, MismatchCulprit::Kind kind, const QVector<FixtureAddress>& order,
                        const PresetTables& tables, const PresetTables& other)
{
    for (const FixtureAddress& fixture : order) {
        // only_in() reports such a fixture; without this skip it would be counted again for each
        // attribute.
        if (!holds(other, fixture))
            continue;
        // `other` holds at least one of the two attributes here, so a fixture adds at most one
        // culprit.
        for (const bool pan : {true, false})
            if (table(tables, pan).place_of(fixture) >= 0 && table(other, pan).place_of(fixture) < 0)
                found(mismatch, {kind, fixture, pan});
    }
}

} // namespace

bool same_fixtures(const PresetTables& reference, const PresetTables& corrected)
{
    return reference.pan.same_fixtures(corrected.pan) && reference.tilt.same_fixtures(corrected.tilt);
}

FixtureMismatch find_mismatch(int preset, const PresetTables& reference, const PresetListing& reference_listing,
                              const PresetTables& corrected, const PresetListing& corrected_listing)
{
    FixtureMismatch mismatch;
    mismatch.preset = preset;
    // TILT is chosen whenever PAN agrees, without a test of its own, so the pair must be known to
    // differ.
    mismatch.pan = !reference.pan.same_fixtures(corrected.pan);
    const PositionTable& in_reference = table(reference, mismatch.pan);
    const PositionTable& in_corrected = table(corrected, mismatch.pan);
    mismatch.place = in_reference.first_difference(in_corrected);
    // A place equal to a table's size lies past its end, and that side stays empty: place 3 in
    // tables of 3 and 5 fixtures names only the longer one's.
    if (mismatch.place < in_reference.size())
        mismatch.in_reference = in_reference.address_at(mismatch.place);
    if (mismatch.place < in_corrected.size())
        mismatch.in_corrected = in_corrected.address_at(mismatch.place);

    using Kind = MismatchCulprit::Kind;
    const QVector<FixtureAddress> reference_order = fixtures_in_order(reference, reference_listing);
    const QVector<FixtureAddress> corrected_order = fixtures_in_order(corrected, corrected_listing);
    only_in(mismatch, Kind::OnlyInReference, reference_order, corrected);
    only_in(mismatch, Kind::OnlyInCorrected, corrected_order, reference);
    attributes_lacking(mismatch, Kind::NoneInCorrected, reference_order, reference, corrected);
    attributes_lacking(mismatch, Kind::NoneInReference, corrected_order, corrected, reference);
    return mismatch;
}

#include "run/offset_judgement.h"

#include "console_xml/value_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A pan offset this large is about half a turn: the fixture points roughly
// the other way, which a focus correction never does.
constexpr double half_turn = 150;
// Beyond this an offset is more than a focus correction.
constexpr double focus_correction = 30;
// Tilts this close to 0 point almost straight down the fixture's axis, where
// a flip and a fixture hung the other way round cannot be told apart.
constexpr double flip_tilt = 10;

double rounded(double difference)
{
    return console_xml::decimal_round(difference, 10);
}

// Pan reaches the same spot a whole turn away (540 degrees of pan allow it),
// but an offset of a whole turn pushes most other positions past the end of
// the range: the turns are taken off, leaving at most half a turn.
struct PanOffset {
    double offset;  // rounded
    double reduced; // as computed, for the fit of several pairs
    bool turned;    // whole turns were taken off
};

PanOffset pan_offset(double difference)
{
    if (!std::isfinite(difference) || std::fabs(difference) <= 180)
        return {rounded(difference), difference, false};
    const double turns = std::round(difference / 360.0); // halves away from zero
    // Two statements, so that no compiler fuses them into one multiply-add
    // with a different rounding.
    const double whole = 360.0 * turns;
    const double reduced = difference - whole;
    return {rounded(reduced), reduced, true};
}

// `difference` moved by a whole turn where that brings it within half a turn
// of `first`: the same direction of the beam, measured from the same side.
double near(double difference, double first)
{
    if (difference - first > 180)
        return difference - 360;
    if (difference - first < -180)
        return difference + 360;
    return difference;
}

// An angle taken the short way round: within (-180, 180]. Angles of pan
// that differ by a whole turn point the same way.
double short_way(double angle)
{
    if (angle > 180)
        return angle - 360;
    if (angle <= -180)
        return angle + 360;
    return angle;
}

bool flipped(double pan_off, double reference_tilt, double corrected_tilt)
{
    return std::isfinite(pan_off) && std::fabs(pan_off) >= half_turn && std::isfinite(reference_tilt)
           && std::isfinite(corrected_tilt) && std::fabs(reference_tilt) >= flip_tilt
           && std::fabs(corrected_tilt) >= flip_tilt && (reference_tilt < 0) != (corrected_tilt < 0);
}

// The fixture's place in `table`; an export lists PAN and TILT of the same
// fixtures in the same order, so the same place is tried first.
int place_in(const PositionTable& table, const FixtureAddress& fixture, int same_place)
{
    if (same_place < table.size() && table.address_at(same_place) == fixture)
        return same_place;
    return table.place_of(fixture);
}

} // namespace

bool FixtureRecord::has(Finding::Kind kind) const
{
    return std::any_of(findings.begin(), findings.end(), [kind](const Finding& found) { return found.kind == kind; });
}

bool FixtureRecord::checked() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& found) { return found.kind != Finding::Kind::Flip; });
}

namespace {

// Beyond this many degrees, one offset leaves a preset's beam off its mark
// by more than a focus correction allows.
constexpr double fit_tolerance = 0.5;
// Beyond this many degrees one offset cannot have been meant for the pair:
// where most fixtures held by several pairs miss by that much, the presets
// were paired wrongly (exported in another order), not focused.
constexpr double pairing_tolerance = 5;

constexpr double pi = 3.14159265358979323846;

// The addresses of `tables` in the order they first appear, one table after
// the other.
PositionTable first_appearance(const QVector<const PositionTable*>& tables)
{
    if (tables.size() == 1)
        return *tables.first();
    // A table holds each fixture once: only the tables before it can have
    // seen one of its fixtures.
    QVector<FixtureAddress> order;
    PositionTable seen;
    for (const PositionTable* table : tables) {
        for (int i = 0; i < table->size(); ++i)
            if (seen.place_of(table->address_at(i)) < 0)
                order << table->address_at(i);
        seen = PositionTable(order, QVector<double>(order.size()));
    }
    return seen;
}

// How far pan swings the beam in a pair, per degree: sin of the corrected
// tilt, 1 where the pair has no tilt for the fixture.
double pan_reach(const PairOffsets& pair)
{
    return pair.tilt_place >= 0 ? std::sin(pair.corrected_tilt * (pi / 180)) : 1.0;
}

// The pan offset that fits a fixture's pairs: each pair's weighed by how
// far the beam swings with pan there, sin² of its corrected tilt. At tilt 0
// the beam lies on the pan axis and pan moves it by nothing, so that pair's
// pan says nothing of the offset.
double fitted_pan(const FixtureRecord& record, const QVector<double>& differences)
{
    if (differences.size() == 1)
        return rounded(differences.first());
    double weighed = 0;
    double weights = 0;
    double plain = 0;
    int k = 0;
    for (const PairOffsets& pair : record.pairs) {
        if (pair.pan_place < 0)
            continue;
        const double sine = pan_reach(pair);
        const double weight = sine * sine;
        weighed += weight * differences.at(k);
        weights += weight;
        plain += differences.at(k);
        ++k;
    }
    return rounded(short_way(weights < 1e-12 ? plain / k : weighed / weights));
}

// How far the fitted offsets leave each pair's beam from where that pair's
// own offsets put it, the worst of the pairs; none for a fixture of one
// pair.
std::optional<Finding> worst_fit(const FixtureRecord& record)
{
    if (record.pairs.size() < 2)
        return std::nullopt;
    double worst = 0;
    int worst_preset = 0;
    bool any = false;
    for (const PairOffsets& pair : record.pairs) {
        const double sine = pan_reach(pair);
        const double across = pair.pan_place >= 0 ? sine * short_way(pair.moved_pan - record.pan_offset) : 0.0;
        const double up = pair.tilt_place >= 0 ? pair.tilt_offset - record.tilt_offset : 0.0;
        const double off = std::sqrt(across * across + up * up);
        if (!any || off > worst) {
            worst = off;
            worst_preset = pair.preset;
            any = true;
        }
    }
    return Finding::unfit(worst, worst_preset, int(record.pairs.size()));
}

} // namespace

namespace {

using Kind = Finding::Kind;

// The fixture's places in every pair that holds it, and its values there.
// An export lists PAN and TILT of the same fixtures in the same order, and
// one pair's presets hold the same fixtures, so the same place is tried
// first.
void pair_offsets(const QVector<PresetPair>& pairs, FixtureRecord& record, int pan_place, int tilt_place)
{
    for (int i = 0; i < pairs.size(); ++i) {
        const PresetPair& pair = pairs.at(i);
        PairOffsets offsets;
        offsets.preset = i;
        offsets.pan_place = pan_place >= 0 ? place_in(pair.pan_wyg, record.fixture, pan_place) : -1;
        offsets.tilt_place = place_in(pair.tilt_wyg, record.fixture,
                                      offsets.pan_place >= 0 ? offsets.pan_place : std::max(tilt_place, 0));
        if (offsets.pan_place < 0 && offsets.tilt_place < 0)
            continue;
        if (offsets.pan_place >= 0) {
            offsets.reference_pan = pair.pan_wyg.value_at(offsets.pan_place);
            offsets.corrected_pan = pair.pan_cor.value_at(offsets.pan_place);
        }
        if (offsets.tilt_place >= 0) {
            offsets.reference_tilt = pair.tilt_wyg.value_at(offsets.tilt_place);
            offsets.corrected_tilt = pair.tilt_cor.value_at(offsets.tilt_place);
            offsets.tilt_offset = rounded(offsets.corrected_tilt - offsets.reference_tilt);
        }
        record.pairs << offsets;
    }
}

// Every fixture of the pairs, those with PAN first in the order they first
// appear, then those with TILT only; each with its pairs' values.
void gather_fixtures(const QVector<PresetPair>& pairs, const PositionTable& pan_fixtures,
                     const PositionTable& tilt_fixtures, OffsetJudgement& judged)
{
    judged.fixtures.reserve(pan_fixtures.size());
    for (int i = 0; i < pan_fixtures.size(); ++i) {
        FixtureRecord record{pan_fixtures.address_at(i)};
        record.pan_place = i;
        pair_offsets(pairs, record, i, -1);
        judged.fixtures << std::move(record);
    }
    judged.by_tilt.fill(-1, tilt_fixtures.size());
    for (int t = 0; t < tilt_fixtures.size(); ++t) {
        const FixtureAddress& fixture = tilt_fixtures.address_at(t);
        int index = place_in(pan_fixtures, fixture, t);
        if (index < 0) {
            // A fixture with TILT only: after those with PAN.
            FixtureRecord record{fixture};
            pair_offsets(pairs, record, -1, t);
            index = int(judged.fixtures.size());
            judged.fixtures << std::move(record);
        }
        judged.fixtures[index].tilt_place = t;
        judged.by_tilt[t] = index;
    }
}

// Pan: each pair's own offset, whole turns taken off, then the fit. A later
// pair's difference is taken the short way round from the first pair's: a
// fixture hung the other way round moves by 179 in one preset and by 181
// (-179 once reduced) in the next, and the offset that fits both is 180, not
// 0. Finds its flips (true when there is one), its whole turns and a large
// pan; `differences` is room the caller lends.
bool judge_pan(FixtureRecord& record, QVector<double>& differences)
{
    bool flip = false;
    differences.clear();
    QVector<Finding> turns;
    for (PairOffsets& pair : record.pairs) {
        if (pair.pan_place < 0)
            continue;
        const double difference = pair.corrected_pan - pair.reference_pan;
        const PanOffset pan = pan_offset(difference);
        pair.pan_offset = pan.offset;
        pair.moved_pan = differences.isEmpty() ? pan.reduced : near(pan.reduced, differences.first());
        differences << pair.moved_pan;
        if (pair.tilt_place >= 0 && flipped(pan.offset, pair.reference_tilt, pair.corrected_tilt)) {
            record.findings << Finding::flip(pan.offset, pair.reference_tilt, pair.corrected_tilt, pair.preset);
            flip = true;
        }
        if (pan.turned)
            turns << Finding::whole_turns(pan.offset, difference, pair.preset);
    }
    if (record.pan_place < 0)
        return flip;
    record.pan_offset = fitted_pan(record, differences);
    record.findings << turns;
    if (std::isfinite(record.pan_offset)) {
        if (std::fabs(record.pan_offset) >= half_turn)
            record.findings << Finding::half_turn(record.pan_offset);
        else if (std::fabs(record.pan_offset) > focus_correction)
            record.findings << Finding::large_pan(record.pan_offset);
    }
    return flip;
}

// Tilt: the plain mean of the pairs' differences, and a large tilt.
void judge_tilt(FixtureRecord& record)
{
    if (record.tilt_place < 0)
        return;
    // Summed from the first difference, not from 0: a single pair's -0 stays
    // -0, as the offset line shows it.
    std::optional<double> sum;
    int k = 0;
    for (const PairOffsets& pair : record.pairs)
        if (pair.tilt_place >= 0) {
            const double difference = pair.corrected_tilt - pair.reference_tilt;
            sum = sum ? *sum + difference : difference;
            ++k;
        }
    record.tilt_offset = rounded(*sum / k);
    if (std::isfinite(record.tilt_offset) && std::fabs(record.tilt_offset) > focus_correction)
        record.findings << Finding::large_tilt(record.tilt_offset);
}

// Over several pairs: how far one offset leaves the fixture's beam in the
// pair it fits worst, counted for the pairing and named beyond a tolerance.
void judge_fit(FixtureRecord& record, OffsetJudgement& judged)
{
    const std::optional<Finding> worst = worst_fit(record);
    if (!worst)
        return;
    ++judged.held_by_several;
    if (worst->offset > pairing_tolerance)
        ++judged.missed_by_far;
    if (worst->offset > fit_tolerance)
        record.findings << *worst;
}

} // namespace

Finding Finding::flip(double offset, double reference_tilt, double corrected_tilt, int preset)
{
    Finding found;
    found.kind = Kind::Flip;
    found.offset = offset;
    found.reference_tilt = reference_tilt;
    found.corrected_tilt = corrected_tilt;
    found.preset = preset;
    return found;
}

Finding Finding::whole_turns(double offset, double moved, int preset)
{
    Finding found;
    found.kind = Kind::WholeTurns;
    found.offset = offset;
    found.moved = moved;
    found.preset = preset;
    return found;
}

Finding Finding::half_turn(double offset)
{
    Finding found;
    found.kind = Kind::HalfTurn;
    found.offset = offset;
    return found;
}

Finding Finding::large_pan(double offset)
{
    Finding found;
    found.kind = Kind::LargePan;
    found.offset = offset;
    return found;
}

Finding Finding::large_tilt(double offset)
{
    Finding found;
    found.kind = Kind::LargeTilt;
    found.offset = offset;
    return found;
}

Finding Finding::unfit(double offset, int preset, int presets)
{
    Finding found;
    found.kind = Kind::Unfit;
    found.offset = offset;
    found.preset = preset;
    found.presets = presets;
    return found;
}

bool OffsetJudgement::flagged(const FixtureRecord& fixture) const
{
    if (flipped)
        return fixture.has(Finding::Kind::Flip);
    return !mispaired() && fixture.checked();
}

OffsetJudgement judge_offsets(const QVector<PresetPair>& pairs)
{
    OffsetJudgement judged;
    judged.presets = int(pairs.size());
    QVector<const PositionTable*> pan_tables;
    QVector<const PositionTable*> tilt_tables;
    for (const PresetPair& pair : pairs) {
        pan_tables << &pair.pan_wyg;
        tilt_tables << &pair.tilt_wyg;
    }
    const PositionTable pan_fixtures = first_appearance(pan_tables);
    const PositionTable tilt_fixtures = first_appearance(tilt_tables);
    gather_fixtures(pairs, pan_fixtures, tilt_fixtures, judged);

    QVector<double> pan_offsets(pan_fixtures.size());
    QVector<double> tilt_offsets(tilt_fixtures.size());
    QVector<double> differences;
    for (FixtureRecord& record : judged.fixtures) {
        if (judge_pan(record, differences))
            judged.flipped = true;
        if (record.pan_place >= 0)
            pan_offsets[record.pan_place] = record.pan_offset;
        judge_tilt(record);
        if (record.tilt_place >= 0)
            tilt_offsets[record.tilt_place] = record.tilt_offset;
        judge_fit(record, judged);
    }
    judged.pan_off = pan_fixtures.with_values(std::move(pan_offsets));
    judged.tilt_off = tilt_fixtures.with_values(std::move(tilt_offsets));
    return judged;
}

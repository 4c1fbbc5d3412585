#include "offset_judgement.h"

#include "console_xml/value_text.h"

#include <algorithm>
#include <cmath>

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
    double offset;
    bool reduced;
};

PanOffset pan_offset(double difference)
{
    if (!std::isfinite(difference) || std::fabs(difference) <= 180)
        return {rounded(difference), false};
    const double turns = std::round(difference / 360.0); // halves away from zero
    // Two statements, so that no compiler fuses them into one multiply-add
    // with a different rounding.
    const double whole = 360.0 * turns;
    return {rounded(difference - whole), true};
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

OffsetJudgement judge_offsets(const PositionTable& pan_wyg, const PositionTable& pan_cor, const PositionTable& tilt_wyg,
                              const PositionTable& tilt_cor)
{
    using Kind = Finding::Kind;
    OffsetJudgement judged;
    judged.fixtures.reserve(pan_wyg.size());
    judged.by_tilt.fill(-1, tilt_wyg.size());

    QVector<double> pan_offsets(pan_wyg.size());
    for (int i = 0; i < pan_wyg.size(); ++i) {
        FixtureRecord record{pan_wyg.address_at(i)};
        record.pan_place = i;
        record.reference_pan = pan_wyg.value_at(i);
        record.corrected_pan = pan_cor.value_at(i);
        const double difference = record.corrected_pan - record.reference_pan;
        const PanOffset pan = pan_offset(difference);
        pan_offsets[i] = record.pan_offset = pan.offset;
        record.tilt_place = place_in(tilt_wyg, record.fixture, i);
        if (record.tilt_place >= 0) {
            record.reference_tilt = tilt_wyg.value_at(record.tilt_place);
            record.corrected_tilt = tilt_cor.value_at(record.tilt_place);
            judged.by_tilt[record.tilt_place] = i;
        }

        // Ordinary corrections need no finding: nothing more is done for them.
        if (pan.reduced || std::fabs(pan.offset) > focus_correction) {
            if (record.tilt_place >= 0 && flipped(pan.offset, record.reference_tilt, record.corrected_tilt)) {
                record.findings << Finding{Kind::Flip, pan.offset, 0, record.reference_tilt, record.corrected_tilt};
                judged.flipped = true;
            }
            if (pan.reduced)
                record.findings << Finding{Kind::WholeTurns, pan.offset, difference, 0, 0};
            if (std::isfinite(pan.offset)) {
                if (std::fabs(pan.offset) >= half_turn)
                    record.findings << Finding{Kind::HalfTurn, pan.offset, 0, 0, 0};
                else if (std::fabs(pan.offset) > focus_correction)
                    record.findings << Finding{Kind::LargePan, pan.offset, 0, 0, 0};
            }
        }
        judged.fixtures << std::move(record);
    }
    judged.pan_off = pan_wyg.with_values(std::move(pan_offsets));

    QVector<double> tilt_offsets(tilt_wyg.size());
    for (int i = 0; i < tilt_wyg.size(); ++i) {
        if (judged.by_tilt[i] < 0) {
            // A fixture with TILT only: after those with PAN.
            FixtureRecord record{tilt_wyg.address_at(i)};
            record.tilt_place = i;
            record.reference_tilt = tilt_wyg.value_at(i);
            record.corrected_tilt = tilt_cor.value_at(i);
            judged.by_tilt[i] = int(judged.fixtures.size());
            judged.fixtures << std::move(record);
        }
        FixtureRecord& record = judged.fixtures[judged.by_tilt[i]];
        const double offset = rounded(record.corrected_tilt - record.reference_tilt);
        tilt_offsets[i] = record.tilt_offset = offset;
        if (std::isfinite(offset) && std::fabs(offset) > focus_correction)
            record.findings << Finding{Kind::LargeTilt, offset, 0, 0, 0};
    }
    judged.tilt_off = tilt_wyg.with_values(std::move(tilt_offsets));
    return judged;
}

#include "offset_judgement.h"

#include "run_texts.h"

#include "console_xml/value_text.h"

#include <QHash>
#include <QStringBuilder>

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

OffsetJudgement judge_offsets(const PositionTable& pan_wyg, const PositionTable& pan_cor, const PositionTable& tilt_wyg,
                              const PositionTable& tilt_cor)
{
    OffsetJudgement judged;
    // Places in the PAN and TILT tables, each with its first line under the
    // checks or its flip line: indexes into judged.checks and judged.flips.
    QHash<int, int> checked_pan;
    QHash<int, int> checked_tilt;
    QHash<int, int> flipped_pan;
    const auto first = [](QHash<int, int>& lines, int place, const QStringList& into) {
        if (!lines.contains(place))
            lines.insert(place, int(into.size()) - 1);
    };

    QVector<double> pan_offsets(pan_wyg.size());
    judged.pan_lines.reserve(pan_wyg.size());
    for (int i = 0; i < pan_wyg.size(); ++i) {
        const FixtureAddress& fixture = pan_wyg.address_at(i);
        const double difference = pan_cor.value_at(i) - pan_wyg.value_at(i);
        const PanOffset pan = pan_offset(difference);
        pan_offsets[i] = pan.offset;
        judged.pan_lines << run_texts::offset_line(fixture, pan.offset);

        // Ordinary corrections need no line: nothing more is done for them.
        if (!pan.reduced && !(std::fabs(pan.offset) > focus_correction))
            continue;
        const QString name = fixture.console_name();
        const int tilt_place = place_in(tilt_wyg, fixture, i);
        if (tilt_place >= 0 && flipped(pan.offset, tilt_wyg.value_at(tilt_place), tilt_cor.value_at(tilt_place))) {
            judged.flips << run_texts::flip(name, pan.offset, tilt_wyg.value_at(tilt_place),
                                            tilt_cor.value_at(tilt_place));
            first(flipped_pan, i, judged.flips);
        }
        if (pan.reduced) {
            judged.checks << run_texts::whole_turns(name, difference, pan.offset);
            first(checked_pan, i, judged.checks);
        }
        if (!std::isfinite(pan.offset))
            continue;
        if (std::fabs(pan.offset) >= half_turn) {
            judged.checks << run_texts::half_turn(name, pan.offset);
            first(checked_pan, i, judged.checks);
        } else if (std::fabs(pan.offset) > focus_correction) {
            judged.checks << run_texts::large_pan(name, pan.offset);
            first(checked_pan, i, judged.checks);
        }
    }

    judged.pan_off = pan_wyg.with_values(std::move(pan_offsets));

    QVector<double> tilt_offsets(tilt_wyg.size());
    judged.tilt_lines.reserve(tilt_wyg.size());
    for (int i = 0; i < tilt_wyg.size(); ++i) {
        const FixtureAddress& fixture = tilt_wyg.address_at(i);
        const double offset = rounded(tilt_cor.value_at(i) - tilt_wyg.value_at(i));
        tilt_offsets[i] = offset;
        judged.tilt_lines << run_texts::offset_line(fixture, offset);
        if (std::isfinite(offset) && std::fabs(offset) > focus_correction) {
            judged.checks << run_texts::large_tilt(fixture.console_name(), offset);
            first(checked_tilt, i, judged.checks);
        }
    }

    judged.tilt_off = tilt_wyg.with_values(std::move(tilt_offsets));

    // After a refused flip the picture names the flipped fixtures, the ones
    // the report names; otherwise the checked ones.
    const bool refused = !judged.flips.isEmpty();
    const QHash<int, int>& flagged_pan = refused ? flipped_pan : checked_pan;
    const QStringList& flag_lines = refused ? judged.flips : judged.checks;
    judged.points.reserve(pan_wyg.size());
    for (int i = 0; i < judged.pan_off.size(); ++i) {
        const FixtureAddress& fixture = judged.pan_off.address_at(i);
        OffsetPoint point{fixture, judged.pan_off.value_at(i), 0, false, {}, i, -1};
        // The report names a fixture's pan before its tilt.
        int line = flagged_pan.value(i, -1);
        const int tilt_place = place_in(judged.tilt_off, fixture, i);
        if (tilt_place >= 0) {
            point.tilt = judged.tilt_off.value_at(tilt_place);
            point.tilt_place = tilt_place;
            if (line < 0 && !refused)
                line = checked_tilt.value(tilt_place, -1);
        }
        point.flagged = line >= 0;
        if (point.flagged)
            point.check = flag_lines.at(line);
        judged.points << point;
    }
    for (int i = 0; i < judged.tilt_off.size(); ++i) {
        const FixtureAddress& fixture = judged.tilt_off.address_at(i);
        if (place_in(judged.pan_off, fixture, i) >= 0)
            continue;
        const int line = refused ? -1 : checked_tilt.value(i, -1);
        judged.points << OffsetPoint{
            fixture, 0, judged.tilt_off.value_at(i), line >= 0, line >= 0 ? judged.checks.at(line) : QString(), -1, i};
    }
    return judged;
}

// The offsets of a run and what they say about the focus behind them.
//
// An offset moves every position of its fixture, in every cue. Three slips
// on stage give offsets that look fine in a list and are wrong everywhere
// else: a fixture focused through the other side (the console's Flip), a
// pan a whole turn away, and a fixture focused on the wrong mark. The
// judgement takes off whole turns, refuses flips and names large moves, so
// that the user sees them before the macro reaches the rig.
#pragma once

#include "run/position_table.h"

#include <QVarLengthArray>
#include <QVector>

// What the judgement found of one fixture. Numbers are kept whole; the
// report rounds them as it shows them. Where the exports hold several
// presets, a flip and a whole turn belong to one pair of them, `preset`.
struct Finding {
    enum class Kind : unsigned char {
        Flip,       // focused through the other side: pan `offset`, tilt from `reference_tilt` to `corrected_tilt`
        WholeTurns, // pan moved by `moved`, the same direction as the `offset` left once whole turns are off
        HalfTurn,   // pan `offset` of about half a turn: hung the other way round?
        LargePan,   // pan `offset` beyond a focus correction
        LargeTilt,  // tilt `offset` beyond a focus correction
        // One offset leaves the beam of one of its `presets` pairs `offset`
        // degrees away, the worst in `preset`: hung out of level, or moved.
        Unfit,
    };
    Kind kind = Kind::LargePan;
    double offset = 0;
    double moved = 0;
    double reference_tilt = 0;
    double corrected_tilt = 0;
    int preset = 0;
    int presets = 0;

    // Each kind with the fields it names, and no others.
    static Finding flip(double offset, double reference_tilt, double corrected_tilt, int preset);
    static Finding whole_turns(double offset, double moved, int preset);
    static Finding half_turn(double offset);
    static Finding large_pan(double offset);
    static Finding large_tilt(double offset);
    static Finding unfit(double offset, int preset, int presets);
};

// The same preset exported twice: the i-th position preset of wyg.xml and
// the i-th of corrected.xml, each pair holding the same fixtures in the same
// order.
struct PresetPair {
    PositionTable pan_wyg;
    PositionTable pan_cor;
    PositionTable tilt_wyg;
    PositionTable tilt_cor;
};

// A fixture in one pair of presets: its values there, and the offsets this
// pair alone would give.
struct PairOffsets {
    int preset = 0; // the pair, counted from 0
    // Its places in the pair's PAN and TILT tables; -1 where it has none.
    int pan_place = -1;
    int tilt_place = -1;
    // As exported; 0 for an attribute it lacks.
    double reference_pan = 0;
    double corrected_pan = 0;
    double reference_tilt = 0;
    double corrected_tilt = 0;
    // Whole turns of pan taken off, rounded to 10 places.
    double pan_offset = 0;
    // The same unrounded, and moved by a turn where that brings it within
    // half a turn of the first pair's: what the fit is made from.
    double moved_pan = 0;
    double tilt_offset = 0;
};

// One fixture of a run: where it stands in the exports, its values and
// offsets, and what the judgement found.
struct FixtureRecord {
    explicit FixtureRecord(const FixtureAddress& address) : fixture(address) {}

    FixtureAddress fixture;
    // Its places in the offsets' PAN and TILT tables; -1 where it has none.
    int pan_place = -1;
    int tilt_place = -1;
    // Each pair of presets that holds it, in their order. Held in place for
    // the one pair of the usual run: a hundred thousand fixtures would
    // otherwise take as many allocations.
    QVarLengthArray<PairOffsets, 1> pairs;
    // What the macro sets: the one offset that fits its pairs (a single
    // pair's own), whole turns of pan taken off; 0 for an attribute it
    // lacks.
    double pan_offset = 0;
    double tilt_offset = 0;
    // In the report's order: its flip, its pan checks, its tilt check.
    QVector<Finding> findings;

    bool has(Finding::Kind kind) const;
    // Named under "Check before running the macro:" (by a finding other than
    // a flip).
    bool checked() const;
};

struct OffsetJudgement {
    // What the macro sets: PAN with whole turns taken off, TILT as it is.
    PositionTable pan_off;
    PositionTable tilt_off;
    // The pairs of presets judged.
    int presets = 1;
    // The fixtures with PAN in the order they first appear over the pairs,
    // then those with TILT only.
    QVector<FixtureRecord> fixtures;
    // For each TILT place, its fixture's index in `fixtures`.
    QVector<int> by_tilt;
    // A fixture was focused through the other side: no offset can carry the
    // flip, and the run must not write a macro.
    bool flipped = false;
    // The fixtures held by two or more pairs, and of them those that one
    // offset leaves more than 5 degrees off in some pair.
    int held_by_several = 0;
    int missed_by_far = 0;

    // Most fixtures held by several pairs are far off their fit: the
    // presets were paired in the wrong order, and no macro must be written.
    bool mispaired() const { return held_by_several >= 2 && 2 * missed_by_far > held_by_several; }
    // Whether what was found of `fixture` stands out to the user: its flip
    // where a flip refused the run, else its checks; nothing where the
    // presets were paired wrongly, for that names the presets, not a
    // fixture.
    bool flagged(const FixtureRecord& fixture) const;
};

// Corrected minus reference for every fixture of each attribute, rounded to
// 10 decimal places; over several pairs, the one offset that fits them
// best, made from the pairs' differences as they are and rounded once. Each pair's tables must hold the same fixtures
// in the same order (PositionTable::same_fixtures).
OffsetJudgement judge_offsets(const QVector<PresetPair>& pairs);

// The offsets of a run and what they say about the focus behind them.
//
// An offset moves every position of its fixture, in every cue. Three slips
// on stage give offsets that look fine in a list and are wrong everywhere
// else: a fixture focused through the other side (the console's Flip), a
// pan a whole turn away, and a fixture focused on the wrong mark. The
// judgement takes off whole turns, refuses flips and names large moves, so
// that the user sees them before the macro reaches the rig.
#pragma once

#include "position_table.h"

#include <QVector>

// What the judgement found of one fixture. Numbers are kept whole; the
// report rounds them as it shows them.
struct Finding {
    enum class Kind : unsigned char {
        Flip,       // focused through the other side: pan `offset`, tilt from `reference_tilt` to `corrected_tilt`
        WholeTurns, // pan moved by `moved`, the same direction as the `offset` left once whole turns are off
        HalfTurn,   // pan `offset` of about half a turn: hung the other way round?
        LargePan,   // pan `offset` beyond a focus correction
        LargeTilt,  // tilt `offset` beyond a focus correction
    };
    Kind kind = Kind::LargePan;
    double offset = 0;
    double moved = 0;
    double reference_tilt = 0;
    double corrected_tilt = 0;
};

// Where the report shows a fixture, as the report view counts lines: its PAN
// and TILT offset lines and the line of its first finding the report shows
// (its flip when the run refused flips, else its first check); -1 where it
// has none.
struct FixtureLines {
    int pan = -1;
    int tilt = -1;
    int finding = -1;
};

// One fixture of a run: where it stands in the exports, its values and
// offsets, and what the judgement found.
struct FixtureRecord {
    FixtureAddress fixture;
    // Its places in the PAN and TILT tables, the same in both exports; -1
    // where it has none.
    int pan_place = -1;
    int tilt_place = -1;
    // As exported; 0 for an attribute it lacks.
    double reference_pan = 0;
    double corrected_pan = 0;
    double reference_tilt = 0;
    double corrected_tilt = 0;
    // What the macro sets, whole turns of pan taken off; 0 for an attribute
    // it lacks.
    double pan_offset = 0;
    double tilt_offset = 0;
    // In the report's order: its flip, its pan checks, its tilt check.
    QVector<Finding> findings;
    FixtureLines lines;

    bool has(Finding::Kind kind) const;
    // Named under "Check before running the macro:" (by a finding other than
    // a flip).
    bool checked() const;
};

struct OffsetJudgement {
    // What the macro sets: PAN with whole turns taken off, TILT as it is.
    PositionTable pan_off;
    PositionTable tilt_off;
    // The fixtures with PAN in its order, then those with TILT only.
    QVector<FixtureRecord> fixtures;
    // For each TILT place, its fixture's index in `fixtures`.
    QVector<int> by_tilt;
    // A fixture was focused through the other side: no offset can carry the
    // flip, and the run must not write a macro.
    bool flipped = false;
};

// Corrected minus reference for every fixture of each attribute, rounded to
// 10 decimal places. Each pair of tables must hold the same fixtures in the
// same order (PositionTable::same_fixtures).
OffsetJudgement judge_offsets(const PositionTable& pan_wyg, const PositionTable& pan_cor, const PositionTable& tilt_wyg,
                              const PositionTable& tilt_cor);

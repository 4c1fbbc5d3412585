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

#include <QStringList>
#include <QVector>

// One fixture of the picture of offsets. A fixture with only one of the two
// attributes has 0 for the other: it sits on the axis.
struct OffsetPoint {
    FixtureAddress fixture;
    double pan = 0;
    double tilt = 0;
    // Named by a check, or by a flip when the run refused flips.
    bool flagged = false;
    // The fixture's first line under the checks (or its flip line), as the
    // report gives it; empty where it is not flagged.
    QString check;
    // Its places in the PAN and TILT offset tables, and so among the
    // report's offset lines; -1 where it has none.
    int pan_place = -1;
    int tilt_place = -1;
};

struct OffsetJudgement {
    // What the macro sets: PAN with whole turns taken off, TILT as it is.
    PositionTable pan_off;
    PositionTable tilt_off;
    // "Fix ID: {id} = {offset}", with the mark for a zero offset.
    QStringList pan_lines;
    QStringList tilt_lines;
    // One line per fixture focused through the other side. Not empty: no
    // offset can carry the flip, and the run must not write a macro.
    QStringList flips;
    // "{name}: ..." lines for whole turns taken off and large moves; the
    // macro is written anyway.
    QStringList checks;
    QVector<OffsetPoint> points;
};

// Corrected minus reference for every fixture of each attribute, rounded to
// 10 decimal places. Each pair of tables must hold the same fixtures in the
// same order (PositionTable::same_fixtures).
OffsetJudgement judge_offsets(const PositionTable& pan_wyg, const PositionTable& pan_cor, const PositionTable& tilt_wyg,
                              const PositionTable& tilt_cor);

// Where the console's layout "Brantel offsets" places each fixture: the
// offsets' picture on the console's layout view, where one tap selects a
// fixture.
#pragma once

#include "run/offset_judgement.h"

#include <QVector>

// The layout's square: the picture's extent each way is this many grid units
// from the middle, and every element is one unit square, about a dot of the
// picture where the picture is 40 dots across.
inline constexpr double layout_half_side = 20;

// One fixture of the layout, at its element's centre in grid units, pan
// across and tilt up; in hundredths of a unit, so that the file's numbers
// and the gaps between elements are exact.
struct LayoutPlace {
    int fixture = 0; // its index in the judgement's fixtures
    long long x_hundredths = 0;
    long long y_hundredths = 0;
    bool checked = false; // named under the report's check heading
};

// Every fixture with a macro line (a pan or tilt offset that is not 0), in
// the judgement's order, placed where the picture draws its dot at the
// picture's scale. Elements that would overlap are moved apart just enough:
// each sits in the row of whole units nearest its dot, and within a row the
// elements keep the order of their pan offsets, a unit apart at the least,
// each moved as little as that allows (least squares). So within a row a
// fixture right of another in the picture is never left of it on the
// console, and no fixture above another in the picture is below it.
QVector<LayoutPlace> offset_layout(const OffsetJudgement& judged);

// The scale of the offsets' picture: the window draws it, and the layout the
// run writes for the console places the fixtures by it, so that the console's
// layout shows the offsets as the picture does.
#pragma once

#include "run/offset_judgement.h"

#include <QPointF>
#include <QVector>

// The axes, the same for pan and tilt so that a degree is as long either
// way: from -extent to +extent, a labelled gridline every step.
struct PlotScale {
    double extent = 1;
    double step = 0.5;
};

// One fixture as the picture shows it: its fit (pan, tilt), whether the
// report flags it, and where the exports hold several presets each pair's
// own offsets.
struct ShownOffsets {
    double pan = 0;
    double tilt = 0;
    bool flagged = false;
    QVector<QPointF> presets;
};

// Where a pair's own offsets `own` are drawn beside the fit (`fit_pan`): its
// pan the short way round from the fit's, as the fit was made (a fit of 180
// between 179 and -179 draws that pair at 181), its tilt as it is.
QPointF pair_drawn(double fit_pan, const QPointF& own);

// Holds every finite offset, each pair's own as drawn among them, with some
// room to spare, never less than a degree each way, on steps of 1, 2 or 5
// times a power of ten. A flagged fixture beyond a quarter turn, and ten
// times as far out as every plain one, is not held: a fixture hung the other
// way round would shrink every focus correction into one dot. It stands at
// the plot's edge in its direction.
PlotScale plot_scale(const QVector<ShownOffsets>& shown);

// The fixtures of `judged` as the picture shows them.
QVector<ShownOffsets> shown_offsets(const OffsetJudgement& judged);

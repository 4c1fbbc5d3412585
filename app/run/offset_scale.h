// The scale of the offsets' picture: the window draws it, and the layout the
// run writes for the console places the fixtures by it, so that the console's
// layout shows the offsets as the picture does.
#pragma once

#include "run/offset_judgement.h"

// The axes, the same for pan and tilt so that a degree is as long either
// way: from -extent to +extent, a labelled gridline every step.
struct PlotScale {
    double extent = 1;
    double step = 0.5;
};

// Holds offsets up to `largest` degrees (a magnitude) with some room to
// spare, never less than a degree each way, on steps of 1, 2 or 5 times a
// power of ten.
PlotScale scale_holding(double largest);

// The largest finite magnitude among the offsets the picture shows of
// `judged`: each fixture's own and, where the exports hold several presets,
// each pair's.
double largest_shown(const OffsetJudgement& judged);

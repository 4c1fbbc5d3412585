// Writes the offsets as the console macro that the user imports and runs.
#pragma once

#include "position_table.h"

#include <QStringList>

// Finds the macro folder on the stick of the working directory, makes it the
// working directory and writes "Brantel.xml" there: one "Assign Fixture ..."
// (or "Assign Channel ...") line per offset that is not zero, the TILT offsets
// first. Before it, "Brantel_reset.xml": the same lines with every offset 0.
// Appends its report lines to `report`. Returns false, with the reason
// appended and the working directory as it was, when a macro could not be
// written whole; a failed reset macro leaves an older Brantel.xml untouched.
bool write_offset_macro(const PositionTable& tilt_off, const PositionTable& pan_off, QStringList& report);

// The offset run: one click from two preset exports to the offset macro.
#pragma once

#include "position_table.h"

#include <QString>
#include <QStringList>

// What a finished run leaves for the window to show.
struct RunOutcome {
    // The report, one entry per append; an entry holding line breaks stands
    // for several lines, so "\n\n\n" is four empty lines.
    QStringList report;
    QString button_text;
    bool button_enabled = false;
};

// Reads "wyg.xml" (the reference preset) and "corrected.xml" (the corrected
// preset) from the working directory, checks that both hold the same fixtures
// in the same order, lists corrected minus reference rounded to 10 places for
// every PAN and TILT value, and writes the offset macro. Synchronous; reports
// every failure in the outcome, never by throwing.
RunOutcome run_offsets();

// Corrected minus reference for every fixture of `reference`, rounded to 10
// decimal places, in the reference's order; appends "Fix ID: {id} = {offset}"
// (or "Chan ID: ...") per fixture, marking zero offsets, which the macro leaves out. Both tables
// must hold the same fixtures in the same order (PositionTable::same_fixtures).
PositionTable compute_offsets(const PositionTable& reference, const PositionTable& corrected, QStringList& report);

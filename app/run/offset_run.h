// The offset run: one click from two preset exports to the offset macro.
#pragma once

#include "offset_judgement.h"
#include "position_table.h"

#include <QString>
#include <QStringList>

// How a run ended.
enum class RunEnd : unsigned char {
    Completed,       // the macros are written into macro_folder
    LoadFailed,      // failed_file could not be loaded
    Refused,         // failed_file cannot give one value per fixture
    BadValue,        // a PAN or TILT value of failed_file cannot be used
    FixturesDiffer,  // the exports hold other fixtures, or in another order
    Flipped,         // a fixture was focused through the other side
    MacroNotWritten, // no macro folder, or a macro could not be written
    FolderNotEntered // the folder of onPC's exports could not be entered
};

// What a finished run leaves for the window to show.
struct RunOutcome {
    RunEnd end = RunEnd::LoadFailed;
    // The export the run stopped at: "wyg.xml" or "corrected.xml".
    QString failed_file;
    // The report, one entry per append; an entry holding line breaks stands
    // for several lines, so "\n\n\n" is four empty lines.
    QStringList report;
    QString button_text;
    bool button_enabled = false;
    // Every fixture's offsets, once they have been listed; empty when the run
    // ended before.
    QVector<OffsetPoint> points;
    // What the offset macro sets, after a completed run (macro_lines() gives
    // its lines); empty otherwise.
    PositionTable tilt_off;
    PositionTable pan_off;
    // The macro's lines, and the fixtures named under "Check before running
    // the macro:", after a completed run.
    int macro_line_count = 0;
    int checked_fixtures = 0;
    // Where the macros went, as the report names it, after a completed run.
    QString macro_folder;
    // The report lines (as the report view counts them) of the first PAN and
    // the first TILT offset line, once the offsets are listed; a point's
    // places count on from there. -1 before.
    int pan_lines_at = -1;
    int tilt_lines_at = -1;
};

// Reads "wyg.xml" (the reference preset) and "corrected.xml" (the corrected
// preset) from the working directory, checks that both hold the same fixtures
// in the same order, lists corrected minus reference rounded to 10 places for
// every PAN and TILT value (whole turns of pan taken off), refuses fixtures
// focused through the other side, names large moves, and writes the offset
// macro. Synchronous; reports
// every failure in the outcome, never by throwing.
RunOutcome run_offsets();

// The same run on the exports in `folder` (where onPC wrote them), as if the
// tool had been started there; the working directory is the same as before
// afterwards, so that the button still runs on the files beside the tool.
RunOutcome run_offsets_in(const QString& folder);

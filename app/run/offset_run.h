// The offset run: one click from two preset exports to the offset macro.
#pragma once

#include "run/console_imports.h"
#include "run/fixture_mismatch.h"
#include "run/offset_judgement.h"
#include "run/offset_macro.h"
#include "run/position_table.h"
#include "run/preset_document.h"
#include "run/preset_reader.h"

#include <QString>
#include <QStringList>

#include <optional>

// How a run ended.
enum class RunEnd : unsigned char {
    Completed,       // the macros are written into macro.folder
    LoadFailed,      // failed_file could not be loaded: load_failure
    Refused,         // failed_file cannot give one value per fixture: stop
    PresetsDiffer,   // the exports hold different numbers of position presets
    BadValue,        // a PAN or TILT value of failed_file cannot be used: stop
    FixturesDiffer,  // the exports hold other fixtures, or in another order: mismatch
    Flipped,         // a fixture was focused through the other side: its Flip finding
    Mispaired,       // most fixtures held by several pairs fit no offset: judged.missed_by_far
    MacroNotWritten, // no macro folder, or a macro could not be written: macro.failure
    FolderNotEntered // the exports' folder is not there, or no folder: folder
};

// What a run did, as values: the report and the button's text are rendered
// from it (run_texts::rendered), and whoever acts on a run reads this, never
// a text.
struct RunRecord {
    RunEnd end = RunEnd::LoadFailed;
    // The export the run stopped at: "wyg.xml" or "corrected.xml".
    QString failed_file;
    LoadFailure load_failure;
    std::optional<ReadStop> stop;
    // What each export's presets list, as far as they were read; and how
    // many position presets each holds.
    QVector<PresetListing> reference_listing;
    QVector<PresetListing> corrected_listing;
    // Each preset's name as its export writes it; none where it has none.
    QVector<std::optional<QString>> reference_names;
    QVector<std::optional<QString>> corrected_names;
    int reference_presets = 0;
    int corrected_presets = 0;
    // Whether the run went on to read the corrected export's values.
    bool corrected_read = false;
    FixtureMismatch mismatch;
    // The offsets and each fixture, once the exports agreed (a run that
    // ended Flipped, MacroNotWritten or Completed).
    OffsetJudgement judged;
    MacroWrite macro;
    // The group and the layout written beside a saved macro for the console
    // to import; a failure there leaves the run Completed.
    ConsoleImports imports;
    // The folder that could not be entered, in native form.
    QString folder;

    // The fixtures named under "Check before running the macro:".
    int checked_fixtures() const;
    // A run that did not complete can be run again once its cause is mended.
    bool can_run_again() const { return end != RunEnd::Completed; }
};

// Reads "wyg.xml" (the reference preset) and "corrected.xml" (the corrected
// preset) from `exports_folder`, checks that both hold the same fixtures in
// the same order, lists corrected minus reference rounded to 10 places for
// every PAN and TILT value (whole turns of pan taken off), refuses fixtures
// focused through the other side and presets paired in the wrong order,
// names large moves, and writes the offset macro into the macro folder of
// the stick that holds the exports. Synchronous; reports every failure in
// the outcome, never by throwing.
RunRecord run_offsets(const QString& exports_folder);

// Users and their scripts know the button's completed run for leaving the
// macro folder as the working directory; nothing of the tool reads it, and
// a Take's run leaves it as it was (on Windows a working directory cannot be
// removed, and onPC's folders are onPC's).
void enter_macro_folder(const RunRecord& record);

// Writes the offsets as the console macro that the user imports and runs,
// and gives the same command lines to whoever sends them to the console.
#pragma once

#include "run/position_table.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// One line of the offset macro: the offset of one fixture's pan or tilt.
struct MacroLine {
    FixtureAddress fixture;
    bool pan = false; // else tilt
    double offset = 0;
};

// "1.5", "0.00005": an offset as the console's command line reads it. The
// console's manual writes every command-line value as a plain decimal and
// knows no exponent, and a macro's lines are command lines too, so this is
// the text of every offset the console runs, in the macros and in a send:
// the writer's own text ("0.25", "2.0", "0.066667"), but 0.00005 is
// "0.00005", never "5e-05". The report keeps the writer's text.
QString command_value_text(double value);
// "Assign Fixture 111.2 /panoffset=1.5" (or "Assign Channel 31 ..."): the
// command the offset macro holds for `line`, and the one a send types.
QString macro_command(const MacroLine& line);
// "Assign Fixture 111.2 /panoffset=0": the reset macro's command, which
// sets the offset back to the state the exports were taken in.
QString reset_command(const MacroLine& line);
// "Assign Fixture 111.2 /panoffset=-12.5": sets `line`'s offset back to
// `value`, the offset the console had ("0" for none, as in the reset macro).
QString restore_command(const MacroLine& line, double value);

// Calls `visit(line_nr, line)` for each line of the macro, in its order: the
// TILT offsets first, then PAN, each in its table's order, zero offsets left
// out. The line number counts every fixture of both tables, so the places of
// zero offsets are skipped.
template <typename Visit>
void for_each_macro_line(const PositionTable& tilt_off, const PositionTable& pan_off, Visit visit)
{
    long long line_nr = 0;
    for (const bool pan : {false, true}) {
        const PositionTable& offsets = pan ? pan_off : tilt_off;
        for (int i = 0; i < offsets.size(); ++i, ++line_nr)
            if (offsets.value_at(i) != 0)
                visit(line_nr, MacroLine{offsets.address_at(i), pan, offsets.value_at(i)});
    }
}

// The macro's lines, in its order.
QVector<MacroLine> macro_lines(const PositionTable& tilt_off, const PositionTable& pan_off);

// Why a macro was not written.
struct MacroFailure {
    enum class Kind : unsigned char {
        NoFolder,    // no folder named gma2 in `path` (the exports' folder) or above it
        CannotEnter, // the macro folder `path` could not be made or entered, for `reason`
        CannotSave,  // the file `path` could not be written or put in place, for `reason`
    };
    Kind kind = Kind::NoFolder;
    QString path; // native form
    QString reason;
};

// Where the macros went, or why not.
struct MacroWrite {
    QString folder; // native form; empty where none was found
    std::optional<MacroFailure> failure;
};

// Finds the macro folder on the stick of `exports_folder` (where wyg.xml and
// corrected.xml lie) and writes "Brantel.xml" there: one "Assign Fixture
// ..." (or "Assign Channel ...") line per offset that is not zero, the TILT
// offsets first. Before it, "Brantel_reset.xml": the same lines with every
// offset 0. A failed reset macro leaves an older Brantel.xml untouched.
// The fixture addresses are plain digits, as the preset reader admits them,
// so every command is one command and needs no escaping in the file.
MacroWrite write_offset_macro(const QString& exports_folder, const PositionTable& tilt_off,
                              const PositionTable& pan_off);

// Writes "Brantel_restore.xml" into `macro_folder`, as the macros are
// written: whole, synced, an older one replaced in one step. `commands` are
// its lines, in order: the restore commands of the offsets about to be sent,
// so that the console can be set back from the stick should the tool or the
// connection be lost mid-send. None, or why it was not written.
std::optional<MacroFailure> write_restore_macro(const QString& macro_folder, const QStringList& commands);
// "Brantel_restore.xml": the restore macro's file, as the user finds it in
// the macro folder.
QString restore_macro_file();

// The two exports written beside every offset macro for the console to
// import: the group "Brantel check" of the fixtures the report names under
// "Check before running the macro:", so that one tap selects them on the
// console, and the layout "Brantel offsets", the offsets' picture on the
// console's layout view.
#pragma once

#include "run/offset_judgement.h"

#include <QString>
#include <QVector>

#include <optional>

// "Brantel_check.xml" and "Brantel_offsets.xml"; the console imports them by
// their names without ".xml".
extern const QString check_group_file;
extern const QString offsets_layout_file;

// Why one of the two was not written, or an older group not removed.
struct ImportFailure {
    enum class Kind : unsigned char {
        CannotMakeFolder, // the importexport folder `path` could not be made, for `reason`
        CannotSave,       // the file `path` could not be written or put in place, for `reason`
        CannotRemove,     // the older group `path` could not be removed, for `reason`
    };
    Kind kind = Kind::CannotSave;
    QString path; // native form
    QString reason;
};

// What was written into the console's importexport folder, as values.
struct ConsoleImports {
    QString folder; // native form; empty where no macro was written
    // The fixtures of the group; 0 where there is nothing to check: no group
    // is written, and an older one of the tool's is removed.
    int checked = 0;
    bool older_group_removed = false;
    int placed = 0; // the fixtures of the layout
    std::optional<ImportFailure> group_failure;
    std::optional<ImportFailure> layout_failure;

    QString group_path() const;  // native form
    QString layout_path() const; // native form
};

// Where the console imports exports from: the importexport folder beside
// the macro folder ("D:\gma2\macros" gives "D:\gma2\importexport", an onPC
// version folder's macros its importexport), in the path's own separators.
QString importexport_folder(const QString& macro_folder);

// The fixtures named under "Check before running the macro:", as indices into
// judged.fixtures, each once, in the order the report first names them: the
// pan checks in PAN order, the tilt checks in TILT order, then the fixtures
// one offset cannot fit.
QVector<int> checked_in_report_order(const OffsetJudgement& judged);

// Writes the group and the layout of `judged` into the importexport folder
// beside `macro_folder` (native form, where the macros were just saved),
// making the folder where it is missing, each file as durably as the macros.
// Reports every failure in the result, never by throwing; a failure of one
// file does not keep the other from being written.
ConsoleImports write_console_imports(const QString& macro_folder, const OffsetJudgement& judged);

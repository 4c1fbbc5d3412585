// Where the console looks for macros to import: the gma2/macros folder at the
// root of the USB stick (the drive) that holds the show files, or, for
// grandMA2 onPC, the macros folder of the installed version's own folder.
#pragma once

#include <QString>

#include <optional>

// The drive-letter rule: the first word character followed by a colon in a
// Windows path, then "\gma2\macros" ("D:\Shows\Tour" gives "D:\gma2\macros").
// No value for a path without a drive letter, such as a UNC path.
std::optional<QString> drive_macro_folder(const QString& native_path);

// The onPC rule: grandMA2 onPC keeps a version's files on the computer's disk
// in one folder per version, such as "C:\ProgramData\MA Lighting
// Technologies\grandma\gma2_V_3.9.60", holding importexport, macros and the
// rest directly. For a path at or below a folder whose name begins with
// "gma2_V_" (in any case), that folder's "macros", in the path's own
// separators; the innermost such folder counts. No value for other paths.
std::optional<QString> onpc_macro_folder(const QString& native_path);

// The macro folder for a working directory. Within an onPC version folder,
// its macros folder, on every platform. Otherwise, with drive letters, the drive's
// gma2\macros. Without them (Linux, macOS, UNC paths) the stick's root is the
// nearest folder, from the working directory upwards, that holds a "gma2"
// folder, as the root of a console's stick always does. In native form, e.g.
// "D:\gma2\macros" or "/media/me/STICK/gma2/macros"; none when no folder
// above holds a "gma2".
std::optional<QString> locate_macro_folder(const QString& working_directory, bool drive_letters);

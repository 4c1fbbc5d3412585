// Where the console looks for macros to import: the gma2/macros folder at the
// root of the USB stick (the drive) that holds the show files.
#pragma once

#include <QString>

#include <optional>

// The drive-letter rule: the first word character followed by a colon in a
// Windows path, then "\gma2\macros" ("D:\Shows\Tour" gives "D:\gma2\macros").
// No value for a path without a drive letter, such as a UNC path.
std::optional<QString> drive_macro_folder(const QString& native_path);

struct MacroFolder {
    QString path;    // native form, e.g. "D:\gma2\macros" or "/media/me/STICK/gma2/macros"
    QString failure; // why there is none
};

// The macro folder for a working directory. With drive letters, the drive's
// gma2\macros. Without them (Linux, macOS, UNC paths) the stick's root is the
// nearest folder, from the working directory upwards, that holds a "gma2"
// folder, as the root of a console's stick always does.
MacroFolder locate_macro_folder(const QString& working_directory, bool drive_letters);

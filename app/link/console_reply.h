// How the console's answers are read, line by line: what a line says is read
// without the blanks it starts with, and the console's error for a command
// is its numbered error line where it gives one. The link reads its replies
// so, and so do the rooms that read a listing.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Whether `line` starts with `text` (in any case) once its leading blanks
// are left out: lines keep those blanks, since a listing is aligned from
// there.
bool line_says(const QString& line, const char* text);

// The console's error for a command: "Error #14: OBJECT DOES NOT EXIST"
// rather than the "Error : <command>" line before it, trimmed; none when it
// took the command.
std::optional<QString> console_error(const QStringList& answer);

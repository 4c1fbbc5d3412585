// The words of the group and the layout written beside the macro: where
// they are and how the console imports them, or why one is missing.
#pragma once

#include "run/offset_run.h"

#include <QStringList>

namespace import_texts {

// What became of the group and of the layout after `record`, a line each:
// where it is, how many fixtures it holds and how the console imports it,
// or why it is not there; none where the run saved no macro.
QStringList lines(const RunRecord& record);
// The same in one line, as the window's status bar shows it: why a file is
// missing, then the console's Import commands for those written and the
// folder they are in; empty where the run saved no macro.
QString status_line(const RunRecord& record);

} // namespace import_texts

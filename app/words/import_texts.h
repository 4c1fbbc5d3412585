// The words of the group and the layout written beside the macro: where
// they are and how the console imports them, or why one is missing.
#pragma once

#include "run/offset_run.h"

#include <QStringList>

namespace import_texts {

// The lines the window shows after `record`: one for the group, one for the
// layout; none where the run saved no macro.
QStringList lines(const RunRecord& record);

} // namespace import_texts

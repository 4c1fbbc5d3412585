// Where grandMA2 onPC keeps its files on this computer.
#pragma once

#include <QString>

// One "gma2_V_<version>" folder per installed version: on Windows "MA
// Lighting Technologies\grandma" in the system's ProgramData folder
// (wherever the system keeps it); elsewhere onPC runs under Wine, and it is
// that folder inside the Wine prefix ($WINEPREFIX, or ~/.wine when unset).
// In Qt's separators; the empty text when the system names no ProgramData
// folder.
QString onpc_folder();

// Reads the PAN and TILT values of a console position preset export.
#pragma once

#include "position_table.h"
#include "preset_document.h"

#include <QString>
#include <QStringList>

#include <optional>

struct PresetPositions {
    PositionTable pan;
    PositionTable tilt;
    // Why reading stopped, as the report says it: the export was refused
    // as a whole, or one of its values cannot be used. None when every PAN
    // and TILT entry was usable.
    std::optional<QString> bad_entry;
    bool refused = false;
};

// Finds every PresetValue below a Channels below a Values below a Preset and
// keeps its PAN or TILT value, appending "Fix Id= {id} {PAN|TILT}= {Value}"
// (or "Chan Id= ...") to `report` for each value kept.
//
// An export that cannot give one value per fixture is refused before
// anything is listed, with the first of these reasons that applies: its
// chains are nested too deeply to follow; its position values come from more
// than one Preset (a pool gives each fixture once per preset); it stores
// positions per fixture type or for all fixtures (a Global or Universal
// preset names no fixture); it holds no position values at all (a colour
// preset exported by mistake); a fixture, channel or head id of a position
// value is not 1 to 9 decimal digits, as the console writes them (the first
// such id in the file is named).
PresetPositions read_positions(const PresetDocument& document, QStringList& report);

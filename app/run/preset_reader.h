// Reads the PAN and TILT values of a console position preset export.
#pragma once

#include "position_table.h"
#include "preset_document.h"

#include <QString>
#include <QStringList>

#include <optional>

// Why an export cannot give one value per fixture.
struct ReadStop {
    enum class Kind : unsigned char {
        // The export is refused as a whole, before anything is listed.
        NestedTooDeeply, // its chains take more than `count` steps to follow
        SharedPositions, // a Global or Universal position value
        NoPositions,     // no PAN or TILT value at all
        ForeignId,       // `id_kind`'s id `text` is no console number
        NoAngle,         // `fixture`'s PAN or TILT Value `text` is no angle the console writes
        // Reading stopped at the value on `line`.
        NoId,        // it names no fixture_id and no channel_id
        NoValue,     // `fixture`'s value has no Value
        NotANumber,  // `fixture`'s Value `text` is not a decimal number
        BeyondRange, // `fixture`'s Value `text` is beyond the range of a number
    };
    // The id that a ForeignId stop names.
    enum class IdKind : unsigned char { Fixture, Channel, Head };

    Kind kind = Kind::NoPositions;
    QString file;
    long long count = 0;
    long long line = 0;
    bool pan = false;
    IdKind id_kind = IdKind::Fixture;
    std::optional<FixtureAddress> fixture;
    QString text;

    // Refused whole, rather than stopped at a value.
    bool refused() const { return kind <= Kind::NoAngle; }
};

// One position preset of an export: a Preset that reaches at least one PAN
// or TILT value.
struct PresetTables {
    PositionTable pan;
    PositionTable tilt;
    // "Fix Id= {id} {PAN|TILT}= {Value}" (or "Chan Id= ...") for each value
    // kept, in the export's order, the value as exported.
    QStringList listing;
    // The Preset's "name", as exported; none where it has none.
    std::optional<QString> name;
};

struct PresetPositions {
    // The position presets, in the export's order; the last one only as far
    // as it was read where reading stopped at a value.
    QVector<PresetTables> presets;
    // How many position presets the export holds, read or not.
    int presets_held = 0;
    // Why reading stopped; none when every PAN and TILT entry was usable.
    std::optional<ReadStop> stop;
};

// Finds every PresetValue below a Channels below a Values below a Preset and
// keeps its PAN or TILT value, with its listing line, preset by preset: the
// console exports a range of presets into one file, each once.
//
// An export that cannot give one value per fixture is refused before
// anything is listed, with the first of these reasons that applies: its
// chains are nested too deeply to follow; it stores positions per fixture
// type or for all fixtures (a Global or Universal preset names no fixture);
// it holds no position values at all (a colour preset exported by mistake);
// a fixture, channel or head id of a position value is not 1 to 9 decimal
// digits, as the console writes them (the first such id in the file is
// named); a value is a number beyond 100,000 degrees, or not finite, which
// no console writes and which would make offsets of no meaning (the first
// such value is named).
PresetPositions read_positions(const PresetDocument& document);

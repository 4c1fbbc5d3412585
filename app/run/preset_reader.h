// Reads the PAN and TILT values of a console position preset export.
#pragma once

#include "run/position_table.h"
#include "run/preset_document.h"

#include <QString>
#include <QStringList>

#include <cstdint>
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

// What a preset lists, in the export's order: each value kept, PAN or TILT,
// with its fixture and its text as exported. The listing's lines ("Fix Id=
// {id} {PAN|TILT}= {Value}", run_texts::listing_line) are made from it when
// the report is shown: some 16 bytes and the value's text for each value,
// where a line of text takes a hundred.
class PresetListing {
public:
    qsizetype size() const { return entries_.size(); }
    bool pan(qsizetype i) const { return entries_.at(i).pan; }
    const FixtureAddress& fixture(qsizetype i) const
    {
        const Entry& entry = entries_.at(i);
        return (entry.pan ? pan_ : tilt_).address_at(entry.place);
    }
    QStringView value(qsizetype i) const
    {
        const Entry& entry = entries_.at(i);
        return QStringView(values_).mid(entry.value_at, entry.value_size);
    }

    // Lists a value: the `seen`-th one of its attribute, counted from 0.
    void add(bool pan, int seen, QStringView value);
    // The tables of the values listed, made of them in the order seen.
    // Where a fixture was seen again, its later values stand at its first
    // place: `pan_seen` and `tilt_seen` say which fixture each one was.
    void finish(const PositionTable& pan, const QVector<FixtureAddress>& pan_seen, const PositionTable& tilt,
                const QVector<FixtureAddress>& tilt_seen);

private:
    struct Entry {
        std::uint32_t value_at = 0; // the file is below 4 GiB, its values' texts too
        int value_size = 0;
        int place = 0; // in its table
        bool pan = false;
    };
    QVector<Entry> entries_;
    QString values_;
    PositionTable pan_;
    PositionTable tilt_;
};

// One position preset of an export: a Preset that reaches at least one PAN
// or TILT value.
struct PresetTables {
    PositionTable pan;
    PositionTable tilt;
    // Each value kept, in the export's order, the value as exported.
    PresetListing listing;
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

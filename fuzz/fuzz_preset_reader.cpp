// Arbitrary bytes as a preset export: loading either fails at a place in the
// text or yields a document that read_positions can always finish with, and
// what it reads holds together: every value listed is one the macro can
// carry, and every offset would be made from a value the export listed.
#include "run/position_value.h"
#include "run/preset_reader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// An address the macro writes is a console number, the same read again.
void require_console_address(const FixtureAddress& fixture)
{
    require(FixtureAddress::parse(fixture.kind(), fixture.id(), fixture.head()) == fixture);
}

// What each attribute's table holds stands for what the preset lists: each
// fixture listed has its place, each place a fixture listed, and its value
// is the last one listed for it, as read from the text listed.
void require_tables_of_listing(const PresetTables& preset)
{
    const PresetListing& listing = preset.listing;
    require(listing.size() >= preset.pan.size() + preset.tilt.size());
    QVector<bool> pan_listed(preset.pan.size());
    QVector<bool> tilt_listed(preset.tilt.size());
    for (qsizetype i = listing.size() - 1; i >= 0; --i) {
        const PositionTable& table = listing.pan(i) ? preset.pan : preset.tilt;
        QVector<bool>& listed = listing.pan(i) ? pan_listed : tilt_listed;
        const FixtureAddress& fixture = listing.fixture(i);
        require_console_address(fixture);
        const int place = table.place_of(fixture);
        require(place >= 0);
        const ValueReading reading = to_position_value(listing.value(i));
        // Beyond 100,000 degrees the whole export is refused.
        require(reading.number && std::fabs(*reading.number) <= 100'000 && !reading.beyond_range);
        if (!listed.at(place)) {
            // Read from the end: the first seen here is the last listed.
            const double value = table.value_at(place);
            require(value == *reading.number && std::signbit(value) == std::signbit(*reading.number));
            listed[place] = true;
        }
    }
    require(!pan_listed.contains(false) && !tilt_listed.contains(false));
}

// A stop names what it stopped at: a value that cannot be used, on its line
// and with its fixture where it has one; or the whole export, before
// anything of it was listed.
void require_stop_named(const PresetPositions& positions)
{
    const ReadStop& stop = *positions.stop;
    require(!stop.file.isEmpty());
    if (stop.refused()) {
        require(positions.presets.isEmpty());
        if (stop.kind == ReadStop::Kind::NoAngle)
            require(stop.fixture.has_value());
        return;
    }
    require(stop.line > 0);
    require(stop.kind == ReadStop::Kind::NoId || stop.fixture.has_value());
    if (stop.kind == ReadStop::Kind::NotANumber || stop.kind == ReadStop::Kind::BeyondRange) {
        const ValueReading reading = to_position_value(stop.text);
        require(!reading.number && reading.beyond_range == (stop.kind == ReadStop::Kind::BeyondRange));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PresetLoad load = read_preset(bytes, QStringLiteral("wyg.xml"));
    if (!load.document) {
        // Every failure names its file, and a place in the text where it has one.
        require(load.failure.file == QLatin1String("wyg.xml"));
        require(load.failure.line >= 0 && (load.failure.line == 0 || load.failure.column >= 1));
        // The system's own words stand only where it could not read the file at all.
        const bool system_words =
            load.failure.kind == LoadFailure::Kind::NotOpened || load.failure.kind == LoadFailure::Kind::NotRead;
        require(system_words == !load.failure.reason.isEmpty());
        return 0;
    }
    const PresetPositions positions = read_positions(*load.document);
    require(positions.presets.size() <= positions.presets_held);
    for (const PresetTables& preset : positions.presets)
        require_tables_of_listing(preset);
    if (positions.stop)
        require_stop_named(positions);
    else
        require(!positions.presets.isEmpty());

    // The same bytes as a Value text: a number accepted is a finite number.
    const ValueReading reading = to_position_value(QString::fromUtf8(bytes.left(64)));
    require(!reading.number || (std::isfinite(*reading.number) && !reading.beyond_range));
    return 0;
}

#include "run/preset_reader.h"

#include "run/position_value.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Storage = PresetDocument::Storage;

// Far more steps than the largest show needs: one per PAN or TILT value,
// plus one per Preset, Values and container element.
constexpr long long max_search_steps = 3'000'000;

// The first id of a fixture address that the console would not have written.
struct ForeignId {
    ReadStop::IdKind kind;
    QString id; // as written in the export
};

std::optional<ForeignId> foreign_id(const PresetDocument& document, const PresetDocument::PositionValue& entry)
{
    const std::optional<QStringView> id = document.text(entry.id);
    if (!id)
        return std::nullopt;
    if (!FixtureAddress::console_number(*id))
        return ForeignId{entry.kind == FixtureAddress::Kind::Fixture ? ReadStop::IdKind::Fixture
                                                                     : ReadStop::IdKind::Channel,
                         id->toString()};
    if (const std::optional<QStringView> head = document.text(entry.head);
        head && !FixtureAddress::console_number(*head))
        return ForeignId{ReadStop::IdKind::Head, head->toString()};
    return std::nullopt;
}

// No console writes a pan or tilt this far out; an offset made from it
// would turn a fixture by nonsense, or be no number at all.
constexpr double largest_angle = 100'000;

// A position value that is a number, but no angle.
struct NoAngle {
    bool pan = false;
    FixtureAddress fixture;
    QString text; // as written in the export
};

std::optional<NoAngle> no_angle(const PresetDocument& document, const PresetDocument::PositionValue& entry)
{
    const std::optional<QStringView> value = document.text(entry.value);
    if (!value)
        return std::nullopt;
    const std::optional<double> number = to_position_value(*value).number;
    if (!number || (std::isfinite(*number) && std::fabs(*number) <= largest_angle))
        return std::nullopt;
    const std::optional<FixtureAddress> fixture = document.address(entry);
    if (!fixture)
        return std::nullopt;
    return NoAngle{entry.pan, *fixture, value->toString()};
}

// What the chains of an export hold, measured before anything is listed.
struct ChainCensus {
    bool followed = false;         // false when the walk ran out of steps
    int presets = 0;               // Presets that reach a position value
    bool shared_positions = false; // a Global or Universal position value
    long long selective_values = 0;
    long long selective_pans = 0;
    std::optional<ForeignId> first_foreign_id;
    std::optional<NoAngle> first_no_angle;
};

// Console exports do not nest Preset, Values or container elements; where a
// file does, a PresetValue is reached once per chain. Deep nesting could ask
// for billions of reads and as many report lines, so the chains are measured
// first, with a bounded number of steps.
ChainCensus take_census(const PresetDocument& document)
{
    ChainCensus census;
    const PresetDocument::Element* last_preset = nullptr;
    census.followed =
        follow_chains(document, max_search_steps,
                      [&](const PresetDocument::Element* preset, const PresetDocument::PositionValue& entry) {
                          // Each Preset's values come together.
                          if (preset != last_preset)
                              ++census.presets;
                          last_preset = preset;
                          if (entry.storage == Storage::Selective) {
                              ++census.selective_values;
                              census.selective_pans += entry.pan;
                              if (!census.first_foreign_id)
                                  census.first_foreign_id = foreign_id(document, entry);
                              if (!census.first_no_angle)
                                  census.first_no_angle = no_angle(document, entry);
                          } else
                              census.shared_positions = true;
                          return true;
                      });
    return census;
}

ReadStop stop_in(const PresetDocument& document, ReadStop::Kind kind)
{
    ReadStop stop;
    stop.kind = kind;
    stop.file = document.filename();
    return stop;
}

// Why an export cannot give one value per fixture; none when it can.
std::optional<ReadStop> refusal(const PresetDocument& document, const ChainCensus& census)
{
    using Kind = ReadStop::Kind;
    if (!census.followed) {
        ReadStop stop = stop_in(document, Kind::NestedTooDeeply);
        stop.count = max_search_steps;
        return stop;
    }
    // Per-fixture values beside them would leave out every fixture that takes
    // its position from the type or from the attribute.
    if (census.shared_positions)
        return stop_in(document, Kind::SharedPositions);
    if (census.selective_values == 0)
        return stop_in(document, Kind::NoPositions);
    if (const std::optional<ForeignId>& foreign = census.first_foreign_id) {
        ReadStop stop = stop_in(document, Kind::ForeignId);
        stop.id_kind = foreign->kind;
        stop.text = foreign->id;
        return stop;
    }
    if (const std::optional<NoAngle>& value = census.first_no_angle) {
        ReadStop stop = stop_in(document, Kind::NoAngle);
        stop.pan = value->pan;
        stop.fixture = value->fixture;
        stop.text = value->text;
        return stop;
    }
    return std::nullopt;
}

} // namespace

namespace {

// One preset's values as the walk reads them, until it reaches the next
// preset.
class PresetGathering {
public:
    // Sized from the census where the export holds one preset, as a large
    // show's lists would otherwise hold room to grow for up to as many again.
    explicit PresetGathering(const ChainCensus& census)
    {
        if (census.presets != 1)
            return;
        pan_seen_.reserve(census.selective_pans);
        pan_values_.reserve(census.selective_pans);
        tilt_seen_.reserve(census.selective_values - census.selective_pans);
        tilt_values_.reserve(census.selective_values - census.selective_pans);
    }

    // Takes `entry`'s value; the stop instead, where it cannot be used.
    std::optional<ReadStop> add(const PresetDocument& document, const PresetDocument::PositionValue& entry)
    {
        const auto stop_here = [&](ReadStop::Kind kind) {
            ReadStop stop = stop_in(document, kind);
            stop.line = entry.line;
            stop.pan = entry.pan;
            return stop;
        };
        // Ids that are no console numbers were refused before the listing.
        const std::optional<FixtureAddress> fixture = document.address(entry);
        if (!fixture)
            return stop_here(ReadStop::Kind::NoId);
        const std::optional<QStringView> value = document.text(entry.value);
        if (!value) {
            ReadStop stop = stop_here(ReadStop::Kind::NoValue);
            stop.fixture = fixture;
            return stop;
        }
        const ValueReading reading = to_position_value(*value);
        if (!reading.number) {
            ReadStop stop = stop_here(reading.beyond_range ? ReadStop::Kind::BeyondRange : ReadStop::Kind::NotANumber);
            stop.fixture = fixture;
            stop.text = value->toString();
            return stop;
        }
        QVector<FixtureAddress>& seen = entry.pan ? pan_seen_ : tilt_seen_;
        listing_.add(entry.pan, int(seen.size()), *value);
        seen.append(*fixture);
        (entry.pan ? pan_values_ : tilt_values_).append(*reading.number);
        return std::nullopt;
    }

    // The preset's tables, under its `name`; the gathering is empty again.
    PresetTables close(std::optional<QStringView> name)
    {
        // The tables share the fixtures seen until they drop a fixture seen again.
        PositionTable pan(pan_seen_, std::move(pan_values_));
        PositionTable tilt(tilt_seen_, std::move(tilt_values_));
        listing_.finish(pan, pan_seen_, tilt, tilt_seen_);
        PresetTables tables{std::move(pan), std::move(tilt), std::move(listing_),
                            name ? std::optional<QString>(name->toString()) : std::nullopt};
        pan_seen_ = {};
        pan_values_ = {};
        tilt_seen_ = {};
        tilt_values_ = {};
        listing_ = {};
        return tables;
    }

private:
    QVector<FixtureAddress> pan_seen_;
    QVector<double> pan_values_;
    QVector<FixtureAddress> tilt_seen_;
    QVector<double> tilt_values_;
    PresetListing listing_;
};

} // namespace

PresetPositions read_positions(const PresetDocument& document)
{
    PresetPositions positions;
    const ChainCensus census = take_census(document);
    // A walk that ran out of steps counted only some of them.
    positions.presets_held = census.followed ? census.presets : 0;
    positions.stop = refusal(document, census);
    if (positions.stop)
        return positions;

    PresetGathering gathering(census);
    positions.presets.reserve(census.presets);
    const PresetDocument::Element* current = nullptr;
    follow_chains(document, max_search_steps,
                  [&](const PresetDocument::Element* preset, const PresetDocument::PositionValue& entry) {
                      if (preset != current && current)
                          positions.presets << gathering.close(document.preset_name(current));
                      current = preset;
                      positions.stop = gathering.add(document, entry);
                      return !positions.stop;
                  });
    if (current)
        positions.presets << gathering.close(document.preset_name(current));
    return positions;
}

void PresetListing::add(bool pan, int seen, QStringView value)
{
    entries_.append({std::uint32_t(values_.size()), int(value.size()), seen, pan});
    values_.append(value);
}

void PresetListing::finish(const PositionTable& pan, const QVector<FixtureAddress>& pan_seen, const PositionTable& tilt,
                           const QVector<FixtureAddress>& tilt_seen)
{
    pan_ = pan;
    tilt_ = tilt;
    values_.squeeze();
    entries_.squeeze();
    // Exports name each fixture once: then every value stands where it was seen.
    if (pan.size() == pan_seen.size() && tilt.size() == tilt_seen.size())
        return;
    for (Entry& entry : entries_)
        entry.place = (entry.pan ? pan : tilt).place_of((entry.pan ? pan_seen : tilt_seen).at(entry.place));
}

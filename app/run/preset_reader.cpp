#include "preset_reader.h"

#include "run_texts.h"

#include "position_value.h"

#include <QStringBuilder>

#include <algorithm>
#include <optional>

namespace {

using Storage = PresetDocument::Storage;

// Far more steps than the largest show needs: one per PAN or TILT value,
// plus one per Preset, Values and container element.
constexpr long long max_search_steps = 3'000'000;

// The first id of a fixture address that the console would not have written.
struct ForeignId {
    QString what; // "fixture", "channel" or "head"
    QString id;   // as written in the export
};

std::optional<ForeignId> foreign_id(const PresetDocument& document, const PresetDocument::PositionValue& entry)
{
    const std::optional<QStringView> id = document.text(entry.id);
    if (!id)
        return std::nullopt;
    if (!FixtureAddress::console_number(*id))
        return ForeignId{FixtureAddress::kind_word(entry.kind), id->toString()};
    if (const std::optional<QStringView> head = document.text(entry.head);
        head && !FixtureAddress::console_number(*head))
        return ForeignId{run_texts::head_word(), head->toString()};
    return std::nullopt;
}

// What the chains of an export hold, measured before anything is listed.
struct ChainCensus {
    bool followed = false;         // false when the walk ran out of steps
    int presets = 0;               // Presets that reach a position value
    bool shared_positions = false; // a Global or Universal position value
    long long selective_values = 0;
    long long selective_pans = 0;
    std::optional<ForeignId> first_foreign_id;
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
                          } else
                              census.shared_positions = true;
                          return true;
                      });
    return census;
}

// Why an export cannot give one value per fixture, or the empty text.
QString refusal(const PresetDocument& document, const ChainCensus& census)
{
    const QString& file = document.filename();
    if (!census.followed)
        return run_texts::nested_too_deeply(file, max_search_steps);
    if (census.presets > 1)
        return run_texts::several_presets(file, census.presets);
    // Per-fixture values beside them would leave out every fixture that takes
    // its position from the type or from the attribute.
    if (census.shared_positions)
        return run_texts::shared_positions(file);
    if (census.selective_values == 0)
        return run_texts::no_positions(file);
    if (const std::optional<ForeignId>& foreign = census.first_foreign_id)
        return run_texts::foreign_id(file, foreign->what, foreign->id);
    return QString();
}

} // namespace

PresetPositions read_positions(const PresetDocument& document, QStringList& report)
{
    PresetPositions positions;
    const ChainCensus census = take_census(document);
    if (const QString refused = refusal(document, census); !refused.isEmpty()) {
        positions.bad_entry = refused;
        positions.refused = true;
        return positions;
    }

    // Sized from the census, as a large show's lists would otherwise hold
    // room to grow for up to as many again.
    QVector<FixtureAddress> pan_seen;
    QVector<double> pan_values;
    QVector<FixtureAddress> tilt_seen;
    QVector<double> tilt_values;
    pan_seen.reserve(census.selective_pans);
    pan_values.reserve(census.selective_pans);
    tilt_seen.reserve(census.selective_values - census.selective_pans);
    tilt_values.reserve(census.selective_values - census.selective_pans);
    report.reserve(report.size() + census.selective_values);
    follow_chains(
        document, max_search_steps, [&](const PresetDocument::Element*, const PresetDocument::PositionValue& entry) {
            const QString place = run_texts::value_place(document.filename(), entry.line);
            // Ids that are no console numbers were refused before the listing.
            const std::optional<FixtureAddress> fixture = document.address(entry);
            if (!fixture) {
                positions.bad_entry = run_texts::no_id(place, entry.pan);
                return false;
            }
            const FixtureAddress& address = *fixture;
            const std::optional<QStringView> value = document.text(entry.value);
            if (!value) {
                positions.bad_entry = run_texts::no_value(place, entry.pan, address);
                return false;
            }
            const ValueReading reading = to_position_value(*value);
            if (!reading.number) {
                positions.bad_entry = run_texts::not_a_number(place, entry.pan, address, *value, reading.beyond_range);
                return false;
            }
            (entry.pan ? pan_seen : tilt_seen).append(address);
            (entry.pan ? pan_values : tilt_values).append(*reading.number);
            report << run_texts::listing_line(address, entry.pan, *value);
            return true;
        });
    if (!positions.bad_entry) {
        positions.pan = PositionTable(std::move(pan_seen), std::move(pan_values));
        positions.tilt = PositionTable(std::move(tilt_seen), std::move(tilt_values));
    }
    return positions;
}

// Arbitrary bytes as a preset export: loading either fails with a reason or
// yields a document that read_positions can always finish with.
#include "run/position_value.h"
#include "run/preset_reader.h"
#include "words/run_texts.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PresetLoad load = read_preset(bytes, QStringLiteral("wyg.xml"));
    if (!load.document) {
        // Every failure says why, and where, where it is in the text's.
        const QString reason = run_texts::load_reason(load.failure);
        if (load.failure.file.isEmpty() || !reason.startsWith(load.failure.file)
            || reason.endsWith(QLatin1String(": ")))
            std::abort();
        if (load.failure.line < 0 || (load.failure.line > 0 && load.failure.column < 1))
            std::abort();
        return 0;
    }
    const PresetPositions positions = read_positions(*load.document);
    if (positions.presets.size() > positions.presets_held)
        std::abort();
    for (const PresetTables& preset : positions.presets) {
        QStringList report;
        for (qsizetype i = 0; i < preset.listing.size(); ++i)
            report << run_texts::listing_line(preset.listing.fixture(i), preset.listing.pan(i),
                                              preset.listing.value(i));
        // Every value kept was listed; a stop names its reason.
        if (report.size() < preset.pan.size() + preset.tilt.size())
            std::abort();
        // Each listing line names a fixture or a channel, and every address
        // kept is one that was listed.
        QSet<QString> listed;
        for (const QString& line : report) {
            if (!line.startsWith(QLatin1String("Fix Id= ")) && !line.startsWith(QLatin1String("Chan Id= ")))
                std::abort();
            listed.insert(line);
        }
        for (const PositionTable* table : {&preset.pan, &preset.tilt}) {
            const QString attribute = table == &preset.pan ? QStringLiteral(" PAN= ") : QStringLiteral(" TILT= ");
            for (int i = 0; i < table->size(); ++i) {
                if (!std::isfinite(table->value_at(i)))
                    std::abort();
                const FixtureAddress& fixture = table->address_at(i);
                const QString start = (fixture.kind() == FixtureAddress::Kind::Fixture ? QStringLiteral("Fix Id= ")
                                                                                       : QStringLiteral("Chan Id= "))
                                      + fixture.number() + attribute;
                if (std::none_of(listed.cbegin(), listed.cend(),
                                 [&](const QString& line) { return line.startsWith(start); }))
                    std::abort();
            }
        }
    }

    // The same bytes as a Value text: a number accepted is a finite number.
    const ValueReading reading = to_position_value(QString::fromUtf8(bytes.left(64)));
    if (reading.number && (!std::isfinite(*reading.number) || reading.beyond_range))
        std::abort();
    return 0;
}

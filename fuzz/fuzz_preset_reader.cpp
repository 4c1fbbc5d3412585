// Arbitrary bytes as a preset export: loading either fails with a reason or
// yields a document that read_positions can always finish with.
#include "preset_reader.h"

#include <QBuffer>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const PresetLoad load = read_preset(buffer, QStringLiteral("wyg.xml"));
    if (!load.document) {
        if (load.failure.isEmpty())
            std::abort(); // every failure says why
        return 0;
    }
    QStringList report;
    const PresetPositions positions = read_positions(*load.document, report);
    // Every value kept was listed; a stop names its reason.
    if (report.size() < positions.pan.size() + positions.tilt.size())
        std::abort();
    for (int i = 0; i < positions.pan.size(); ++i)
        if (!std::isfinite(positions.pan.value_at(i)))
            std::abort();
    for (int i = 0; i < positions.tilt.size(); ++i)
        if (!std::isfinite(positions.tilt.value_at(i)))
            std::abort();

    // The same bytes as a Value text: a number accepted is a finite number.
    const ValueReading reading = to_position_value(QString::fromUtf8(bytes.left(64)));
    if (reading.number && (!std::isfinite(*reading.number) || reading.beyond_range))
        std::abort();
    return 0;
}

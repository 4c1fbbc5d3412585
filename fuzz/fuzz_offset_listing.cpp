// Arbitrary bytes as the console's answer to "List Fixture 101.1", read as
// the send reads what the link hands it: the offsets taken from it are finite, shown as plain
// numbers, and written back in a number text that carries nothing but a
// number onto the console's command line.
#include "console_xml/value_text.h"
#include "link/console_stream.h"
#include "send/offset_listing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check_number(double value, const QString& shown)
{
    if (!std::isfinite(value) || shown.isEmpty())
        std::abort();
    for (const char c : console_xml::value_text(value))
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e'))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ConsoleStream stream;
    const ConsoleStream::Reading reading =
        stream.read(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    const ListedOffsets listed = read_listed_offsets(reading.lines);
    switch (listed.outcome) {
    case ListedOffsets::Outcome::Read:
        check_number(listed.pan, listed.pan_shown);
        check_number(listed.tilt, listed.tilt_shown);
        break;
    case ListedOffsets::Outcome::NotRead:
        // Not read: in the console's own words, always some.
        if (listed.console_words.isEmpty())
            std::abort();
        break;
    case ListedOffsets::Outcome::NoColumns:
        if (listed.pan_column && listed.tilt_column)
            std::abort();
        break;
    case ListedOffsets::Outcome::NothingListed:
        if (!reading.lines.isEmpty())
            std::abort();
        break;
    }
    return 0;
}

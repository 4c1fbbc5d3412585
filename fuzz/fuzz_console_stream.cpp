// Arbitrary bytes from a console's telnet remote, cut into pieces where the
// first byte says: reading never fails, the telnet answers do not depend on
// the cuts, and no line holds a control character or an escape code.
#include "link/console_stream.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check_lines(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.back().isSpace())
            std::abort();
        for (const QChar c : line)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int step = 1 + data[0] % 17;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), int(size - 1));

    ConsoleStream whole;
    const ConsoleStream::Reading at_once = whole.read(bytes);
    check_lines(at_once.lines);

    ConsoleStream cut;
    QByteArray refusals;
    for (int from = 0; from < bytes.size(); from += step) {
        const ConsoleStream::Reading piece = cut.read(bytes.mid(from, step));
        check_lines(piece.lines);
        refusals += piece.refusals;
    }
    if (refusals != at_once.refusals)
        std::abort();
    return 0;
}

/*
 * Turns typed text into presets and ranges, writes them back in the console's words, and finds
 * where two ranges meet. Both range parsers share one reading of the two ends and differ only in
 * the order they accept, so two valid ends in one pool pass exactly one of them.
 */
#include "take/preset_number.h"

#include <QRegularExpression>

#include <algorithm>

QString PresetNumber::text() const
{
    return QStringLiteral("%1.%2").arg(QString::number(pool), QString::number(number));
}

std::optional<PresetNumber> parse_preset_number(const QString& typed)
{
    // [0-9] rather than \d, which would also take digits of other scripts.
    static const QRegularExpression form(QStringLiteral("^(?:([0-9])\\.)?([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(typed.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    PresetNumber preset;
    // The start is -1 where no pool was typed, and the default stays: "14" gives 2.14, "0.14" pool
    // 0.
    if (match.capturedStart(1) >= 0)
        preset.pool = match.captured(1).toInt();
    preset.number = match.captured(2).toInt();
    if (preset.number == 0)
        return std::nullopt;
    return preset;
}

QString PresetRange::text() const
{
    if (first == last)
        return first.text();
    return first.text() + QStringLiteral(" Thru ") + last.text();
}

std::optional<PresetNumber> PresetRange::first_shared(const PresetRange& other) const
{
    if (first.pool != other.first.pool)
        return std::nullopt;
    // 2.1 Thru 2.5 and 2.4 Thru 2.9 give 4, not above the lower end 5, so 2.4 is shared. This
    // relies on both ranges running upwards.
    const int from = std::max(first.number, other.first.number);
    if (from > std::min(last.number, other.last.number))
        return std::nullopt;
    return PresetNumber{first.pool, from};
}

namespace {

// The two ends as typed, the second in the pool of the first where it names
// none; in any order.
std::optional<PresetRange> range_ends(const QString& typed)
{
    // The first part is lazy: "1 Thru 2 Thru 3" splits into "1" and "2 Thru 3", and the second is
    // then refused as a number.
    static const QRegularExpression thru(QStringLiteral("^(.*?)[ \\t]+thru[ \\t]+(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = typed.trimmed();
    const QRegularExpressionMatch match = thru.match(trimmed);
    if (!match.hasMatch()) {
        const std::optional<PresetNumber> one = parse_preset_number(trimmed);
        if (!one)
            return std::nullopt;
        return PresetRange{*one, *one};
    }
    const std::optional<PresetNumber> first = parse_preset_number(match.captured(1));
    // Without a dot this lands in pool 2 at first: in "1.5 Thru 7" the end is read as 2.7, then
    // moved to 1.7.
    std::optional<PresetNumber> last = parse_preset_number(match.captured(2));
    if (!first || !last)
        return std::nullopt;
    // The end of a range without a pool is in the pool of its start.
    if (!match.captured(2).contains(QLatin1Char('.')))
        last->pool = first->pool;
    if (last->pool != first->pool)
        return std::nullopt;
    return PresetRange{*first, *last};
}

} // namespace

std::optional<PresetRange> parse_preset_range(const QString& typed)
{
    const std::optional<PresetRange> ends = range_ends(typed);
    if (!ends || ends->last.number < ends->first.number)
        return std::nullopt;
    return ends;
}

std::optional<PresetRange> parse_backwards_range(const QString& typed)
{
    const std::optional<PresetRange> ends = range_ends(typed);
    // A single preset has equal ends, so it is not backwards.
    if (!ends || ends->last.number >= ends->first.number)
        return std::nullopt;
    return PresetRange{ends->last, ends->first};
}

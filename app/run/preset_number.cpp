/*
 * Turns what the user types into preset numbers, and preset numbers back into text.
 * parse_preset_range splits its input at the word thru and hands both halves, or the whole input
 * where that word is absent, to parse_preset_number, so one pattern decides what a number is. The
 * text is built from the parsed ints, not from the typed characters: "2.00014" comes back as
 * "2.14".
 */
#include "preset_number.h"

#include <QRegularExpression>

QString PresetNumber::text() const
{
    return QStringLiteral("%1.%2").arg(pool).arg(number);
}

std::optional<PresetNumber> parse_preset_number(const QString& typed)
{
    // [0-9] rather than \d, which would also take digits of other scripts.
    static const QRegularExpression form(QStringLiteral("^(?:([0-9])\\.)?([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(typed.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    PresetNumber preset;
    // The group starts at -1 when no pool was typed, which leaves the default pool 2.
    if (match.capturedStart(1) >= 0)
        preset.pool = match.captured(1).toInt();
    preset.number = match.captured(2).toInt();
    // "0" and "00000" fit the pattern, so zero is refused here.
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

std::optional<PresetRange> parse_preset_range(const QString& typed)
{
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
    std::optional<PresetNumber> last = parse_preset_number(match.captured(2));
    if (!first || !last)
        return std::nullopt;
    // The end of a range without a pool is in the pool of its start.
    if (!match.captured(2).contains(QLatin1Char('.')))
        last->pool = first->pool;
    // "2.5 Thru 3" fails here, as 3 is below 5.
    if (last->pool != first->pool || last->number < first->number)
        return std::nullopt;
    return PresetRange{*first, *last};
}

/*
 * Turns exported id text into a fixed-size ASCII address: parse() checks both numbers before the
 * private constructor copies them, unchecked, into an array they are sure to fit.
 */
#include "run/fixture_address.h"

#include <algorithm>

// Only parse() makes an address, of console numbers: ASCII digits, nine at
// most each.
FixtureAddress::FixtureAddress(Kind kind, QStringView id, std::optional<QStringView> head) : kind_(kind)
{
    const auto put = [this](QStringView digits) {
        for (const QChar digit : digits)
            digits_[size_++] = char(digit.unicode());
    };
    put(id);
    if (head) {
        digits_[size_++] = '.';
        // Taken after the point is written, so this is the index of the head's first digit: 4 for
        // "111.2".
        head_at_ = static_cast<signed char>(size_);
        put(*head);
    }
}

std::optional<FixtureAddress> FixtureAddress::parse(Kind kind, QStringView id, std::optional<QStringView> head)
{
    if (!console_number(id) || (head && !console_number(*head)))
        return std::nullopt;
    return FixtureAddress(kind, id, head);
}

bool FixtureAddress::console_number(QStringView id)
{
    return !id.isEmpty() && id.size() <= 9
           && std::all_of(id.begin(), id.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString FixtureAddress::console_name() const
{
    return keyword() + QLatin1Char(' ') + number();
}

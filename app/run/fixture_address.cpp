/*
 * Checks ids and joins them with an optional head into the text the console types.
 */
#include "fixture_address.h"

#include <QStringBuilder>

#include <algorithm>

// Id "111" with head "2" gives number_ "111.2" and head_at_ 4, just past the point.
FixtureAddress::FixtureAddress(Kind kind, QStringView id, std::optional<QStringView> head)
    : number_(head ? id % QLatin1Char('.') % *head : id.toString()), head_at_(head ? int(id.size()) + 1 : -1),
      kind_(kind)
{
}

QString FixtureAddress::keyword() const
{
    return kind_ == Kind::Fixture ? QStringLiteral("Fixture") : QStringLiteral("Channel");
}

std::optional<FixtureAddress> FixtureAddress::parse(Kind kind, QStringView id, std::optional<QStringView> head)
{
    if (!console_number(id) || (head && !console_number(*head)))
        return std::nullopt;
    return FixtureAddress(kind, id, head);
}

bool FixtureAddress::console_number(QStringView id)
{
    // Compares with '0' to '9' because QChar::isDigit also accepts digits of other scripts.
    return !id.isEmpty() && id.size() <= 9
           && std::all_of(id.begin(), id.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString FixtureAddress::console_name() const
{
    return keyword() + QLatin1Char(' ') + number_;
}

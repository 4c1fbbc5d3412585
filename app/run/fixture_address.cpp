#include "fixture_address.h"

#include <QStringBuilder>

FixtureAddress::FixtureAddress(Kind kind, QStringView id, std::optional<QStringView> head)
    : number_(head ? id % QLatin1Char('.') % *head : id.toString()), head_at_(head ? int(id.size()) + 1 : -1),
      kind_(kind)
{
}

QString FixtureAddress::keyword() const
{
    return kind_ == Kind::Fixture ? QStringLiteral("Fixture") : QStringLiteral("Channel");
}

QString FixtureAddress::kind_word() const
{
    return kind_ == Kind::Fixture ? QStringLiteral("fixture") : QStringLiteral("channel");
}

QString FixtureAddress::console_name() const
{
    return keyword() + QLatin1Char(' ') + number_;
}

QString FixtureAddress::described() const
{
    return kind_word() + QLatin1Char(' ') + number_;
}

QString FixtureAddress::listed() const
{
    return (kind_ == Kind::Fixture ? QStringLiteral("Fix Id= ") : QStringLiteral("Chan Id= ")) + number_;
}

QString FixtureAddress::offset_label() const
{
    return (kind_ == Kind::Fixture ? QStringLiteral("Fix ID: ") : QStringLiteral("Chan ID: ")) + number_;
}

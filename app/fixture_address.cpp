/*
 * Words a console address for macro lines, messages and reports, and hashes it for lookups. The
 * longer texts put a prefix chosen by kind before number(), so id and head are joined in one
 * place.
 */
#include "fixture_address.h"

QString FixtureAddress::number() const
{
    return head ? id + QLatin1Char('.') + *head : id;
}

QString FixtureAddress::keyword() const
{
    return kind == Kind::Fixture ? QStringLiteral("Fixture") : QStringLiteral("Channel");
}

QString FixtureAddress::kind_word() const
{
    return kind == Kind::Fixture ? QStringLiteral("fixture") : QStringLiteral("channel");
}

QString FixtureAddress::described() const
{
    return kind_word() + QLatin1Char(' ') + number();
}

QString FixtureAddress::listed() const
{
    return (kind == Kind::Fixture ? QStringLiteral("Fix Id= ") : QStringLiteral("Chan Id= ")) + number();
}

QString FixtureAddress::offset_label() const
{
    return (kind == Kind::Fixture ? QStringLiteral("Fix ID: ") : QStringLiteral("Chan ID: ")) + number();
}

uint qHash(const FixtureAddress& address, uint seed) noexcept
{
    // Kind and whether there is a head go into the seed of the head's hash.
    const uint shape = uint(address.kind) << 1 | uint(address.head.has_value());
    // A missing head and an empty one both hash as empty text; the low bit of shape tells them
    // apart, as operator== does.
    return qHash(address.head.value_or(QString()), qHash(address.id, seed) ^ shape);
}

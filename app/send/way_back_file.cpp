#include "send/way_back_file.h"

#include "link/console_link.h"
#include "run/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

// The format's name and version: a later tool that keeps more writes
// another version, which this one refuses rather than half reads.
const QString format_key = QStringLiteral("brantel_way_back");
constexpr int format_version = 1;

// No offset or value a console holds is this far out.
constexpr double largest_value = 1e6;

QString kind_name(FixtureAddress::Kind kind)
{
    return kind == FixtureAddress::Kind::Fixture ? QStringLiteral("Fixture") : QStringLiteral("Channel");
}

QJsonObject offset_entry(const OpenOffset& offset)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("kind"), kind_name(offset.line.fixture.kind()));
    entry.insert(QStringLiteral("id"), offset.line.fixture.id());
    if (const std::optional<QString> head = offset.line.fixture.head())
        entry.insert(QStringLiteral("head"), *head);
    entry.insert(QStringLiteral("attribute"), offset.line.pan ? QStringLiteral("pan") : QStringLiteral("tilt"));
    entry.insert(QStringLiteral("offset"), offset.line.offset);
    entry.insert(QStringLiteral("first"), offset.first);
    return entry;
}

WayBackRead damaged(WayBackRead::Damage damage, const QString& detail)
{
    WayBackRead read;
    read.kind = WayBackRead::Kind::Damaged;
    read.damage = damage;
    read.detail = detail;
    return read;
}

std::optional<QString> text_of(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<double> number_of(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || std::fabs(value.toDouble()) > largest_value)
        return std::nullopt;
    return value.toDouble();
}

std::optional<OpenOffset> offset_of(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject entry = value.toObject();
    const std::optional<QString> kind = text_of(entry, QStringLiteral("kind"));
    const std::optional<QString> id = text_of(entry, QStringLiteral("id"));
    const std::optional<QString> attribute = text_of(entry, QStringLiteral("attribute"));
    const std::optional<double> offset = number_of(entry, QStringLiteral("offset"));
    const std::optional<double> first = number_of(entry, QStringLiteral("first"));
    if (!kind || !id || !attribute || !offset || !first)
        return std::nullopt;
    const QJsonValue head = entry.value(QStringLiteral("head"));
    if (!head.isUndefined() && !head.isString())
        return std::nullopt;
    std::optional<FixtureAddress::Kind> address_kind;
    if (*kind == QLatin1String("Fixture"))
        address_kind = FixtureAddress::Kind::Fixture;
    else if (*kind == QLatin1String("Channel"))
        address_kind = FixtureAddress::Kind::Channel;
    const bool pan = *attribute == QLatin1String("pan");
    if (!address_kind || (!pan && *attribute != QLatin1String("tilt")))
        return std::nullopt;
    const QString head_text = head.toString();
    const std::optional<FixtureAddress> fixture = FixtureAddress::parse(
        *address_kind, *id, head.isString() ? std::optional<QStringView>(head_text) : std::nullopt);
    if (!fixture)
        return std::nullopt;
    return OpenOffset{MacroLine{*fixture, pan, *offset}, *first};
}

WayBackFailure not_written(const QString& reason)
{
    return {WayBackFailure::Kind::NotWritten, {}, reason};
}

} // namespace

std::optional<WayBackFailure> write_way_back(const QString& path, const OpenSend& open)
{
    if (open.empty()) {
        QFile file(path);
        if (file.exists() && !file.remove())
            return not_written(file.errorString());
        return std::nullopt;
    }
    QJsonArray offsets;
    for (const OpenOffset& offset : open.offsets)
        offsets.append(offset_entry(offset));
    QJsonObject document;
    document.insert(format_key, format_version);
    document.insert(QStringLiteral("host"), open.console.host_text);
    document.insert(QStringLiteral("user"), open.console.user);
    document.insert(QStringLiteral("restore_folder"), open.restore_folder);
    document.insert(QStringLiteral("added"), open.added);
    document.insert(QStringLiteral("offsets"), offsets);

    // The settings' folder is made only once there is a way back to keep.
    const QFileInfo place(path);
    if (!QDir().mkpath(place.absolutePath()))
        return WayBackFailure{WayBackFailure::Kind::FolderNotMade, QDir::toNativeSeparators(place.absolutePath()), {}};
    const QString partial = path + QStringLiteral(".part");
    {
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return not_written(file.errorString());
        const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString why = file.errorString();
            file.close();
            QFile::remove(partial);
            return not_written(why);
        }
    }
    std::optional<QString> why = platform::sync_file_to_device(partial);
    if (!why)
        why = platform::replace_file_durably(partial, path);
    if (!why)
        return std::nullopt;
    QFile::remove(partial);
    return not_written(*why);
}

WayBackRead read_way_back(const QString& path)
{
    using Damage = WayBackRead::Damage;
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return damaged(Damage::Unreadable, file.errorString());
    // A way back holds a few thousand offsets at the most; a file far larger
    // is none.
    constexpr qint64 largest_file = 64 << 20;
    if (file.size() > largest_file)
        return damaged(Damage::TooLarge, QString::number(file.size()));
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return damaged(Damage::NotJson, error.errorString());
    const QJsonObject document = json.object();
    const QJsonValue version = document.value(format_key);
    if (!json.isObject() || !version.isDouble() || version.toDouble() != format_version)
        return damaged(Damage::OtherVersion, version.isDouble() ? QString::number(version.toDouble()) : QString());

    WayBackRead read;
    read.kind = WayBackRead::Kind::Read;
    OpenSend& open = read.open;
    const std::optional<QString> host_text = text_of(document, QStringLiteral("host"));
    const std::optional<ConsoleHost> host = host_text ? parse_console_host(*host_text) : std::nullopt;
    if (!host)
        return damaged(Damage::BadEntry, QStringLiteral("host"));
    const std::optional<QString> user = text_of(document, QStringLiteral("user"));
    // The user name goes into a Login line: none that it could not carry.
    if (!user || user->isEmpty() || ConsoleLink::unsendable_credential(*user, QString()))
        return damaged(Damage::BadEntry, QStringLiteral("user"));
    const std::optional<QString> restore_folder = text_of(document, QStringLiteral("restore_folder"));
    if (!restore_folder)
        return damaged(Damage::BadEntry, QStringLiteral("restore_folder"));
    const QJsonValue added = document.value(QStringLiteral("added"));
    if (!added.isBool())
        return damaged(Damage::BadEntry, QStringLiteral("added"));
    const QJsonValue offsets = document.value(QStringLiteral("offsets"));
    if (!offsets.isArray() || offsets.toArray().isEmpty())
        return damaged(Damage::BadEntry, QStringLiteral("offsets"));
    open.console = {*host, host_text->trimmed(), *user};
    open.restore_folder = *restore_folder;
    open.added = added.toBool();
    const QJsonArray entries = offsets.toArray();
    std::map<OffsetKey, int> places;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::optional<OpenOffset> offset = offset_of(entries.at(i));
        if (!offset || !places.emplace(offset_key(offset->line), int(open.offsets.size())).second)
            return damaged(Damage::BadEntry, QStringLiteral("offsets[%1]").arg(i));
        open.offsets << *offset;
    }
    return read;
}

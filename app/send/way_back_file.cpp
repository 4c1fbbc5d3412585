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
// 2 adds the value the tool set where the console confirmed it, and the
// send under way; a file of version 1 is read as all of its offsets open.
constexpr int format_version = 2;
const QString progress_key = QStringLiteral("brantel_send_progress");

QString progress_path(const QString& path)
{
    return path + QStringLiteral(".progress");
}

// No offset or value a console holds is this far out.
constexpr double largest_value = 1e6;

QString kind_name(FixtureAddress::Kind kind)
{
    return kind == FixtureAddress::Kind::Fixture ? QStringLiteral("Fixture") : QStringLiteral("Channel");
}

QJsonObject offset_entry(const OpenOffset& offset, int assign)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("kind"), kind_name(offset.line.fixture.kind()));
    entry.insert(QStringLiteral("id"), offset.line.fixture.id());
    if (const std::optional<QString> head = offset.line.fixture.head())
        entry.insert(QStringLiteral("head"), *head);
    entry.insert(QStringLiteral("attribute"), offset.line.pan ? QStringLiteral("pan") : QStringLiteral("tilt"));
    entry.insert(QStringLiteral("offset"), offset.line.offset);
    entry.insert(QStringLiteral("first"), offset.first);
    if (offset.set)
        entry.insert(QStringLiteral("set"), *offset.set);
    if (assign >= 0)
        entry.insert(QStringLiteral("assign"), assign);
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

WayBackFailure not_written(const QString& reason)
{
    return {WayBackFailure::Kind::NotWritten, {}, reason};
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

// An entry of the file, and the place of its Assign in the send cut off
// that opened it (-1 where none did).
struct Entry {
    OpenOffset offset;
    int assign = -1;
};

std::optional<Entry> offset_of(const QJsonValue& value)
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
    const QJsonValue set_value = entry.value(QStringLiteral("set"));
    const std::optional<double> set = number_of(entry, QStringLiteral("set"));
    if (!set_value.isUndefined() && !set)
        return std::nullopt;
    const QJsonValue assign = entry.value(QStringLiteral("assign"));
    if (!assign.isUndefined() && (!assign.isDouble() || assign.toInt(-1) < 0 || assign.toDouble() != assign.toInt()))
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
    return Entry{OpenOffset{MacroLine{*fixture, pan, *offset}, *first, set}, assign.toInt(-1)};
}

// The write shared by the way back and its progress: under a name of its
// own first, synced, then put in place in one step.
std::optional<WayBackFailure> write_durably(const QString& path, const QByteArray& bytes)
{
    // The settings' folder is made only once there is a way back to keep.
    const QFileInfo place(path);
    if (!QDir().mkpath(place.absolutePath()))
        return WayBackFailure{WayBackFailure::Kind::FolderNotMade, QDir::toNativeSeparators(place.absolutePath()), {}};
    const QString partial = path + QStringLiteral(".part");
    {
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return not_written(file.errorString());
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

std::optional<WayBackFailure> remove_file(const QString& path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        return not_written(file.errorString());
    return std::nullopt;
}

// How many Assigns of the send `token` the console answered, as its
// progress file keeps it; none where the file is missing, unreadable or of
// another send: then nothing is known of how far the send got, and every
// Assign of it may have gone out.
std::optional<int> answered_of(const QString& path, const QString& token)
{
    QFile file(progress_path(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4096)
        return std::nullopt;
    const QJsonObject progress = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonValue answered = progress.value(QStringLiteral("answered"));
    if (progress.value(progress_key).toInt() != 1 || progress.value(QStringLiteral("send")).toString() != token
        || !answered.isDouble() || answered.toInt(-1) < 0
        || progress.value(QStringLiteral("again")).toInt(-1) != answered.toInt(-1))
        return std::nullopt;
    return answered.toInt();
}

} // namespace

std::optional<WayBackFailure> write_way_back(const QString& path, const OpenSend& open,
                                             const std::optional<SendInFlight>& in_flight)
{
    if (open.empty()) {
        if (std::optional<WayBackFailure> why = remove_file(path))
            return why;
        return remove_file(progress_path(path));
    }
    QJsonArray offsets;
    for (int i = 0; i < open.offsets.size(); ++i)
        offsets.append(offset_entry(open.offsets.at(i), in_flight ? in_flight->assign.value(i, -1) : -1));
    QJsonObject document;
    document.insert(format_key, format_version);
    document.insert(QStringLiteral("host"), open.console.host_text);
    document.insert(QStringLiteral("user"), open.console.user);
    document.insert(QStringLiteral("restore_folder"), open.restore_folder);
    document.insert(QStringLiteral("added"), open.added);
    document.insert(QStringLiteral("offsets"), offsets);
    if (in_flight)
        document.insert(QStringLiteral("send"), in_flight->token);
    if (std::optional<WayBackFailure> why =
            write_durably(path, QJsonDocument(document).toJson(QJsonDocument::Indented)))
        return why;
    // The progress of a send that has ended is of no use: the way back now
    // holds what it set.
    return in_flight ? std::nullopt : remove_file(progress_path(path));
}

std::optional<WayBackFailure> write_send_progress(const QString& path, const QString& token, int answered)
{
    // The first is made as the way back is, so that the file is there
    // whole. The later ones overwrite it in place, synced once: a record of
    // one size, far below a disk's sector, and the count written twice, so
    // that a write cut off by a power cut is no progress at all (every
    // Assign then counts as sent), never a smaller count.
    const QString place = progress_path(path);
    const QString count = QString::number(answered).leftJustified(10);
    const QByteArray record = QStringLiteral("{\"%1\": 1, \"send\": \"%2\", \"answered\": %3, \"again\": %3}\n")
                                  .arg(progress_key, token, count)
                                  .toUtf8();
    if (answered == 0)
        return write_durably(place, record);
    QFile file(place);
    if (!file.open(QIODevice::ReadWrite) || file.write(record) != record.size() || !file.flush())
        return not_written(file.errorString());
    file.close();
    if (const std::optional<QString> why = platform::sync_file_to_device(place))
        return not_written(*why);
    return std::nullopt;
}

std::optional<WayBackFailure> remove_send_progress(const QString& path)
{
    return remove_file(progress_path(path));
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
    if (!json.isObject() || !version.isDouble() || (version.toDouble() != 1 && version.toDouble() != format_version))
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
    const QJsonValue send = document.value(QStringLiteral("send"));
    if (!send.isUndefined() && !send.isString())
        return damaged(Damage::BadEntry, QStringLiteral("send"));
    // A send cut off: its Assigns went one after the other, each once the
    // one before was answered, and its progress was kept at least every
    // progress_every answers; an Assign from there on cannot have gone out.
    const std::optional<int> answered =
        send.isString() ? answered_of(path, send.toString()) : std::optional<int>(std::nullopt);
    const QJsonArray entries = offsets.toArray();
    std::map<OffsetKey, int> places;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::optional<Entry> entry = offset_of(entries.at(i));
        if (!entry || !places.emplace(offset_key(entry->offset.line), int(open.offsets.size())).second)
            return damaged(Damage::BadEntry, QStringLiteral("offsets[%1]").arg(i));
        if (answered && entry->assign >= *answered + progress_every)
            continue;
        if (send.isString() && entry->assign >= answered.value_or(0))
            ++read.unheard;
        open.offsets << entry->offset;
    }
    return read;
}

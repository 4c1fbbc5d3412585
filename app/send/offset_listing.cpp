#include "send/offset_listing.h"

#include "link/console_reply.h"

#include <cmath>

#include <optional>

namespace {

// "PanOffset", "Pan Offset" and "pan.offset" alike: `name` is `key` (in
// lower case) once blanks and dots are left out and case is ignored.
bool names_column(QStringView name, QLatin1String key)
{
    qsizetype k = 0;
    for (const QChar c : name) {
        if (c.isSpace() || c == QLatin1Char('.'))
            continue;
        if (k == key.size() || c.toLower() != QLatin1Char(key.at(k)))
            return false;
        ++k;
    }
    return k == key.size();
}

struct Column {
    qsizetype start = 0;
    qsizetype end = -1; // -1: to the end of the row
};

// The columns of a header line: a name starts after two blanks or more (one
// blank stays inside a name such as "Pan Offset").
std::optional<Column> find_column(const QString& header, QLatin1String key)
{
    qsizetype i = 0;
    const qsizetype size = header.size();
    while (i < size) {
        while (i < size && header.at(i).isSpace())
            ++i;
        if (i == size)
            break;
        const qsizetype start = i;
        qsizetype name_end = i;
        while (i < size) {
            if (!header.at(i).isSpace()) {
                name_end = ++i;
                continue;
            }
            if (i + 1 < size && !header.at(i + 1).isSpace()) {
                i += 1; // a single blank inside the name
                continue;
            }
            break;
        }
        if (names_column(QStringView(header).mid(start, name_end - start), key)) {
            qsizetype next = i;
            while (next < size && header.at(next).isSpace())
                ++next;
            return Column{start, next < size ? next : -1};
        }
    }
    return std::nullopt;
}

QString value_under(const QString& row, const Column& column)
{
    if (column.start >= row.size())
        return QString();
    return (column.end < 0 ? row.mid(column.start) : row.mid(column.start, column.end - column.start)).trimmed();
}

// A plain decimal number as the console shows an offset: a sign, digits and
// at most one dot; nothing that the tool would not write itself.
std::optional<double> plain_number(const QString& text)
{
    qsizetype i = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int digits = 0;
    int dots = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && dots++ == 0)
            continue;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

ListedOffsets not_read(const QString& console_words)
{
    ListedOffsets listed;
    listed.console_words = console_words.trimmed();
    return listed;
}

} // namespace

ListedOffsets read_listed_offsets(const QStringList& answer)
{
    qsizetype row_at = -1;
    for (qsizetype i = 0; i < answer.size(); ++i)
        if (line_says(answer.at(i), "SubFixture")) {
            row_at = i;
            break;
        }
    if (row_at < 0) {
        // The console's own words: its error before any warning.
        if (const std::optional<QString> error = console_error(answer))
            return not_read(*error);
        for (const QString& line : answer)
            if (line_says(line, "WARNING"))
                return not_read(line);
        if (answer.isEmpty()) {
            ListedOffsets listed;
            listed.outcome = ListedOffsets::Outcome::NothingListed;
            return listed;
        }
        return not_read(answer.last());
    }
    const QString& row = answer.at(row_at);
    // The header is the line before the row.
    const QString header = row_at > 0 ? answer.at(row_at - 1) : QString();
    const std::optional<Column> pan = find_column(header, QLatin1String("panoffset"));
    const std::optional<Column> tilt = find_column(header, QLatin1String("tiltoffset"));
    if (!pan || !tilt) {
        ListedOffsets listed;
        listed.outcome = ListedOffsets::Outcome::NoColumns;
        listed.pan_column = bool(pan);
        listed.tilt_column = bool(tilt);
        return listed;
    }
    ListedOffsets listed;
    listed.pan_shown = value_under(row, *pan);
    listed.tilt_shown = value_under(row, *tilt);
    const std::optional<double> pan_value = plain_number(listed.pan_shown);
    const std::optional<double> tilt_value = plain_number(listed.tilt_shown);
    if (!pan_value || !tilt_value)
        return not_read(row);
    listed.outcome = ListedOffsets::Outcome::Read;
    listed.pan = *pan_value;
    listed.tilt = *tilt_value;
    return listed;
}

QString offset_listing_command(const QString& keyword, const QString& number)
{
    // The main head of a fixture is its sub-fixture 1.
    return QStringLiteral("List %1 %2")
        .arg(keyword, number.contains(QLatin1Char('.')) ? number : number + QStringLiteral(".1"));
}

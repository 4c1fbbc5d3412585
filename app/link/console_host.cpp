/*
 * Turns what the user typed as a console's address into a name and a port, or nothing if any part
 * is malformed. Brackets, then the number of colons, decide which form is read; no name is looked
 * up.
 */
#include "link/console_host.h"

#include <QHostAddress>

#include <algorithm>

namespace {

std::optional<quint16> port_number(const QString& text)
{
    bool ok = false;
    // At most five characters: "00080" gives 80, "000080" is refused, as is empty text.
    const uint port = text.toUInt(&ok, 10);
    // toUInt accepts a sign and blanks; a port is digits only.
    if (!ok || port == 0 || port > 65535 || text.size() > 5
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
    return quint16(port);
}

// A name the resolver can look up or an IPv4 address: letters, digits,
// dots, hyphens and underscores.
bool plain_name(const QString& name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 128
               && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_'));
    });
}

bool ipv6_address(const QString& text)
{
    QHostAddress address;
    // The protocol check keeps an IPv4 address from passing in brackets.
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

} // namespace

std::optional<ConsoleHost> parse_console_host(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        const QString address = text.mid(1, close - 1);
        // A missing "]" makes `close` -1, so the text cut out above counts only after this test.
        if (close < 0 || !ipv6_address(address))
            return std::nullopt;
        const QString rest = text.mid(close + 1);
        if (rest.isEmpty())
            return ConsoleHost{address, console_remote_port};
        if (!rest.startsWith(QLatin1Char(':')))
            return std::nullopt;
        const std::optional<quint16> port = port_number(rest.mid(1));
        if (!port)
            return std::nullopt;
        return ConsoleHost{address, *port};
    }
    // Without brackets an IPv6 address can't carry a port: "::1:80" is read whole as an address,
    // with the default port.
    if (text.count(QLatin1Char(':')) > 1)
        return ipv6_address(text) ? std::optional<ConsoleHost>(ConsoleHost{text, console_remote_port}) : std::nullopt;
    // At most one colon is left here: "desk:7000" splits into "desk" and 7000, while "desk:" fails
    // on its empty port.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? text : text.left(colon);
    if (!plain_name(name))
        return std::nullopt;
    if (colon < 0)
        return ConsoleHost{name, console_remote_port};
    const std::optional<quint16> port = port_number(text.mid(colon + 1));
    if (!port)
        return std::nullopt;
    return ConsoleHost{name, *port};
}

bool is_this_computer(const ConsoleHost& host)
{
    // Text that is no numeric address gives a null QHostAddress, which is not loopback; so this
    // computer's own network name or network address gives false.
    return host.name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || QHostAddress(host.name).isLoopback();
}

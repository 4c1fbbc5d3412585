// Where the console's telnet remote listens, as the user types it.
#pragma once

#include <QString>

#include <optional>

struct ConsoleHost {
    QString name; // a host name or an address, without brackets
    quint16 port = 0;
};

// The console's remote listens on port 30000; 30001 is its read-only system
// monitor.
constexpr quint16 console_remote_port = 30000;

// "name", "name:port" or "[IPv6]:port" (also "[IPv6]" and a bare IPv6
// address), blanks around ignored; the port 30000 when none is given. None
// when the text is none of these or the port is not 1 to 65535.
std::optional<ConsoleHost> parse_console_host(const QString& text);

// Whether `host` is this computer: "localhost" or a loopback address
// (127.0.0.0/8, ::1), whatever the port.
bool is_this_computer(const ConsoleHost& host);

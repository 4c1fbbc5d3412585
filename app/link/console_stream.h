// The console's telnet remote as text: its raw bytes, in pieces of any size,
// turned into the lines it prints and the prompt at which it waits.
#pragma once

#include <QByteArray>
#include <QStringList>

class ConsoleStream {
public:
    struct Reading {
        // Lines ended since the last reading: colours, cursor codes, telnet
        // commands and control characters removed, blanks at the end
        // trimmed (those at the start kept, as a listing's columns are
        // aligned from there), blank lines left out. The console ends lines with "\r\n", "\n\r" or
        // "\n\r\r" alike.
        QStringList lines;
        // The console waits for a command: the text after the last line end
        // is a prompt (" [Fixture]>", "RemoteTypes/MidiRemotes 2 >"). The
        // prompt is taken, so that it is seen once.
        bool prompt = false;
        // The answer to the telnet options the console offered: each refused
        // (DONT for WILL, WONT for DO), as a plain client that speaks no
        // options does.
        QByteArray refusals;
    };

    Reading read(const QByteArray& bytes);

private:
    void end_line(Reading& reading);
    void take(char byte);

    enum class Telnet : unsigned char { Data, Command, Option, Subnegotiation, SubnegotiationCommand };
    enum class Escape : unsigned char { None, Started, Sequence };
    Telnet telnet_ = Telnet::Data;
    unsigned char option_command_ = 0;
    Escape escape_ = Escape::None;
    QByteArray line_;
};

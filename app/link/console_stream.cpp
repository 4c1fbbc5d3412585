#include "link/console_stream.h"

#include <QString>

namespace {

// Telnet's command bytes (RFC 854).
constexpr unsigned char iac = 255;
constexpr unsigned char dont_ = 254;
constexpr unsigned char do_ = 253;
constexpr unsigned char wont = 252;
constexpr unsigned char will = 251;
constexpr unsigned char sb = 250;
constexpr unsigned char se = 240;

constexpr char esc = 0x1b;

// A byte that stands for itself in a line: printable ASCII or part of a
// UTF-8 sequence, not the telnet escape.
bool plain(unsigned char b)
{
    return b >= 0x20 && b != 0x7f && b != iac;
}

bool prompt_text(const QString& text)
{
    return text.endsWith(QLatin1Char('>'));
}

} // namespace

ConsoleStream::Reading ConsoleStream::read(const QByteArray& bytes)
{
    Reading reading;
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char byte = data[i];
        const auto b = static_cast<unsigned char>(byte);
        switch (telnet_) {
        case Telnet::Data:
            if (escape_ == Escape::None && plain(b)) {
                // A run of text goes into the line at once: a listing is
                // hundreds of bytes a line.
                qsizetype end = i + 1;
                while (end < size && plain(static_cast<unsigned char>(data[end])))
                    ++end;
                line_.append(data + i, end - i);
                i = end - 1;
            } else if (b == iac)
                telnet_ = Telnet::Command;
            else if (byte == '\r' || byte == '\n')
                end_line(reading);
            else
                take(byte);
            break;
        case Telnet::Command:
            if (b == iac) { // an escaped 255 is data
                take(byte);
                telnet_ = Telnet::Data;
            } else if (b >= will && b <= dont_) {
                option_command_ = b;
                telnet_ = Telnet::Option;
            } else {
                telnet_ = b == sb ? Telnet::Subnegotiation : Telnet::Data;
            }
            break;
        case Telnet::Option:
            if (option_command_ == will || option_command_ == do_)
                reading.refusals.append(char(iac)).append(char(option_command_ == will ? dont_ : wont)).append(byte);
            telnet_ = Telnet::Data;
            break;
        case Telnet::Subnegotiation:
            if (b == iac)
                telnet_ = Telnet::SubnegotiationCommand;
            break;
        case Telnet::SubnegotiationCommand:
            telnet_ = b == se ? Telnet::Data : Telnet::Subnegotiation;
            break;
        }
    }
    const QString rest = QString::fromUtf8(line_).trimmed();
    if (prompt_text(rest)) {
        reading.prompt = true;
        line_.clear();
    }
    return reading;
}

// Text bytes, with ANSI escape sequences (colours, "ESC[K") and other
// control characters, NUL among them, left out.
void ConsoleStream::take(char byte)
{
    switch (escape_) {
    case Escape::None:
        if (byte == esc)
            escape_ = Escape::Started;
        else if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f)
            line_ += byte;
        else if (byte == '\t')
            line_ += ' ';
        return;
    case Escape::Started:
        escape_ = byte == '[' ? Escape::Sequence : Escape::None;
        return;
    case Escape::Sequence:
        // Parameters and intermediates run until the final byte.
        if (byte >= 0x40 && byte <= 0x7e)
            escape_ = Escape::None;
        return;
    }
}

void ConsoleStream::end_line(Reading& reading)
{
    QString line = QString::fromUtf8(line_);
    line_.clear();
    // Blanks at the start stay: a listing's columns count from there.
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    line.truncate(end);
    if (!line.isEmpty())
        reading.lines << line;
}

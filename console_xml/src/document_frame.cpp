#include "console_xml/document_frame.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace console_xml {
namespace {

// The console's files use CR LF on every platform; a CR already in the text is
// left alone, so "\r\n" from a caller becomes "\r\r\n".
std::string with_crlf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string os_reason()
{
    return std::generic_category().message(errno);
}

void write_file(const std::string& filename, std::ios::openmode mode, std::string_view text)
{
    const std::string bytes = with_crlf(text);
    errno = 0;
    // u8path lets a UTF-8 name reach the file system intact on Windows too.
    std::ofstream file(std::filesystem::u8path(filename), mode | std::ios::binary);
    if (!file) {
        const std::string action = (mode & std::ios::app) ? "open for appending" : "create";
        throw FileError(filename, action, errno != 0 ? os_reason() : "unknown error");
    }
    errno = 0;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    const bool written = static_cast<bool>(file);
    const std::string reason = errno != 0 ? os_reason() : "unknown error";
    file.close();
    if (!written || !file)
        throw FileError(filename, "write", reason);
}

} // namespace

FileError::FileError(const std::string& filename, const std::string& action, const std::string& reason)
    : std::runtime_error("Cannot " + action + " \"" + filename + "\": " + reason), filename_(filename), reason_(reason)
{
}

void write_document_header(const std::string& filename, const std::string& showfile)
{
    std::string header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    header += "<MA xmlns:xsi=\"";
    header += xsi_namespace;
    header += "\" xmlns=\"";
    header += console_namespace;
    header += "\" xsi:schemaLocation=\"";
    header += console_namespace;
    header += ' ';
    header += console_schema_document;
    header += "\" major_vers=\"3\" minor_vers=\"4\" stream_vers=\"0\">\n";
    header += "\t<Info datetime=\"2018-01-20T19:30:29\" showfile=\"" + showfile + "\" />\n";
    write_file(filename, std::ios::out | std::ios::trunc, header);
}

void append_to_document(const std::string& filename, std::string_view lines)
{
    write_file(filename, std::ios::out | std::ios::app, lines);
}

void write_document_close(const std::string& filename)
{
    append_to_document(filename, "</MA>");
}

} // namespace console_xml

#include "console_xml/document_frame.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace console_xml {
namespace {

// Large enough that a macro of thousands of lines reaches the file in a few
// writes, small enough not to matter beside the text it is built from.
constexpr std::size_t kept_open_buffer = std::size_t(1) << 20;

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

std::string reason_or_unknown()
{
    return errno != 0 ? os_reason() : "unknown error";
}

// Opens `filename` for creating (emptying) or appending; FileError when not.
void open_file(std::ofstream& file, const std::string& filename, std::ios::openmode mode)
{
    errno = 0;
    // u8path lets a UTF-8 name reach the file system intact on Windows too.
    file.open(std::filesystem::u8path(filename), mode | std::ios::out | std::ios::binary);
    if (!file) {
        const std::string action = (mode & std::ios::app) ? "open for appending" : "create";
        throw FileError(filename, action, reason_or_unknown());
    }
}

void write_bytes(std::ofstream& file, const std::string& filename, std::string_view bytes)
{
    errno = 0;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    if (!file)
        throw FileError(filename, "write", reason_or_unknown());
}

void close_file(std::ofstream& file, const std::string& filename)
{
    errno = 0;
    file.close();
    if (!file)
        throw FileError(filename, "write", reason_or_unknown());
}

} // namespace

// The KeptOpen scopes alive on this thread, which the writers' operations
// consult before opening a file by name.
class HeldFiles {
public:
    static void hold(KeptOpen* file) { files().push_back(file); }
    static void release(KeptOpen* file)
    {
        auto& all = files();
        all.erase(std::remove(all.begin(), all.end(), file), all.end());
    }

    // Sends the text to a held file of that name; false when none holds it.
    static bool write(const std::string& filename, std::ios::openmode mode, std::string_view bytes)
    {
        auto& all = files();
        const auto held =
            std::find_if(all.rbegin(), all.rend(), [&](const KeptOpen* file) { return file->filename() == filename; });
        if (held == all.rend())
            return false;
        if (mode & std::ios::app)
            (*held)->append(bytes);
        else
            (*held)->restart(bytes);
        return true;
    }

private:
    static std::vector<KeptOpen*>& files()
    {
        thread_local std::vector<KeptOpen*> held;
        return held;
    }
};

namespace {

void write_file(const std::string& filename, std::ios::openmode mode, std::string_view text)
{
    const std::string bytes = with_crlf(text);
    if (HeldFiles::write(filename, mode, bytes))
        return;
    std::ofstream file;
    open_file(file, filename, mode);
    write_bytes(file, filename, bytes);
    close_file(file, filename);
}

} // namespace

KeptOpen::KeptOpen(std::string filename) : filename_(std::move(filename))
{
    open_file(file_, filename_, std::ios::app);
    HeldFiles::hold(this);
}

KeptOpen::~KeptOpen()
{
    if (!file_.is_open())
        return;
    try {
        close();
    } catch (const FileError&) {
        // Unwinding or not, a destructor cannot report; close() can.
    }
}

void KeptOpen::close()
{
    if (!file_.is_open())
        return;
    HeldFiles::release(this);
    try {
        write_pending();
    } catch (const FileError&) {
        file_.close();
        throw;
    }
    close_file(file_, filename_);
}

void KeptOpen::append(std::string_view bytes)
{
    pending_ += bytes;
    if (pending_.size() >= kept_open_buffer)
        write_pending();
}

void KeptOpen::restart(std::string_view bytes)
{
    pending_.clear();
    file_.close();
    file_.clear();
    try {
        open_file(file_, filename_, std::ios::trunc);
    } catch (const FileError&) {
        // Nothing is held any more: later operations open the file by name.
        HeldFiles::release(this);
        throw;
    }
    append(bytes);
}

void KeptOpen::write_pending()
{
    write_bytes(file_, filename_, pending_);
    pending_.clear();
}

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

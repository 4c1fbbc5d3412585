// The frame every console XML export shares, and the file model of the
// writers: the constructor creates (or empties) the file and writes the header;
// every later operation opens the file by name, appends and closes it again.
// A KeptOpen scope changes that for one file: see below.
#pragma once

#include "console_xml/export.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace console_xml {

// The grandMA2 XML namespace. The preset reader finds elements in it and every
// file the writers produce declares it on its root element.
inline constexpr std::string_view console_namespace = "http://schemas.malighting.de/grandma2/xml/MA";
inline constexpr std::string_view console_schema_document = "http://schemas.malighting.de/grandma2/xml/3.4.0/MA.xsd";
inline constexpr std::string_view xsi_namespace = "http://www.w3.org/2001/XMLSchema-instance";

// A console file that could not be created, opened or written. what() names
// the file and the operating system's reason.
class CONSOLE_XML_EXPORT FileError : public std::runtime_error {
public:
    FileError(const std::string& filename, const std::string& action, const std::string& reason);
    const std::string& filename() const noexcept { return filename_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string filename_;
    std::string reason_;
};

// Creates or empties `filename` (UTF-8, relative to the working directory at
// this moment) and writes the XML declaration, the MA root start tag and the
// Info line naming `showfile`.
CONSOLE_XML_EXPORT void write_document_header(const std::string& filename, const std::string& showfile);

// Appends `lines` to `filename`, creating it when missing. Every line feed is
// written as CR LF; nothing else is changed or escaped.
CONSOLE_XML_EXPORT void append_to_document(const std::string& filename, std::string_view lines);

// Appends the closing tag of the root element, with no line break after it.
CONSOLE_XML_EXPORT void write_document_close(const std::string& filename);

// Keeps one file open across a run of writer operations. While it lives and
// until close(), every operation of any writer on this thread that names
// exactly `filename` goes to the file held open here instead of opening,
// appending and closing it by name; the bytes are the same. A writer
// constructed on that name empties the held file and starts it afresh.
//
// Why: on a USB stick that the system mounts for quick removal every open,
// append and close reaches the device at once, so a macro of 20,000 lines
// written the default way touches the stick 20,000 times; held open, its text
// goes out in large pieces.
//
// The name is resolved once, against the working directory at construction;
// later changes of directory do not move the file. The constructor opens the
// file for appending (creating it when missing) and throws FileError when it
// cannot. Text may wait in memory until close(), which writes it, closes the
// file and throws FileError naming the file and the reason when that fails;
// a failed write during an operation throws from that operation. Destroying
// an unclosed KeptOpen writes and closes too but cannot report a failure:
// call close() to know the file is whole.
class CONSOLE_XML_EXPORT KeptOpen {
public:
    explicit KeptOpen(std::string filename);
    ~KeptOpen();
    KeptOpen(const KeptOpen&) = delete;
    KeptOpen& operator=(const KeptOpen&) = delete;

    void close();
    const std::string& filename() const noexcept { return filename_; }

private:
    friend class HeldFiles;
    void append(std::string_view bytes);
    void restart(std::string_view bytes);
    void write_pending();

    std::string filename_;
    std::ofstream file_;
    std::string pending_;
};

} // namespace console_xml

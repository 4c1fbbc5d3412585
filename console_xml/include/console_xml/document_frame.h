// The frame every console XML export shares, and the file model of the
// writers: the constructor creates (or empties) the file and writes the header;
// every later operation opens the file by name, appends and closes it again.
#pragma once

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
class FileError : public std::runtime_error {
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
void write_document_header(const std::string& filename, const std::string& showfile);

// Appends `lines` to `filename`, creating it when missing. Every line feed is
// written as CR LF; nothing else is changed or escaped.
void append_to_document(const std::string& filename, std::string_view lines);

// Appends the closing tag of the root element, with no line break after it.
void write_document_close(const std::string& filename);

} // namespace console_xml

// Writes a console macro export: one numbered, named macro of command lines.
#pragma once

#include "console_xml/export.h"
#include "console_xml/value_text.h"

#include <string>

namespace console_xml {

// Call order for a complete file: constructor, macro_start, macro_line once per
// command line, macro_end, close_file. Nothing checks that order; every call
// appends its lines. Texts are written unescaped: a caller that needs "&" or
// "<" in a command gives it as "&amp;" or "&lt;". A file that cannot be
// opened or written throws FileError.
class CONSOLE_XML_EXPORT MA2Macro {
public:
    explicit MA2Macro(std::string filename = "default_macro_name.xml", std::string showfile = "Created with Zentrabo");

    void macro_start(const WriterValue& macro_number = 1, const std::string& macro_name = "default_macro_name");
    void macro_line(const WriterValue& linenumber = 1, const std::string& macroline = "default_macro_line");
    void macro_end();
    void close_file();

    // Redirects later appends to another file, which gets no header of its own.
    void set_filename(const std::string& filename);
    std::string get_filename() const;
    // Only the constructor writes the Info line, so this changes no file.
    void set_showfile(const std::string& showfile);
    std::string get_showfile() const;
    // These return the empty text until macro_start (or macro_line) has run once.
    std::string get_macronumber() const;
    std::string get_macroline() const;
    std::string get_linenumber() const;

private:
    std::string filename_;
    std::string showfile_;
    std::string macronumber_;
    std::string linenumber_;
    std::string macroline_;
};

} // namespace console_xml

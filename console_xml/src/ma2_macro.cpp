#include "console_xml/ma2_macro.h"

#include "console_xml/document_frame.h"

#include <string>
#include <string_view>

namespace console_xml {

MA2Macro::MA2Macro(std::string filename, std::string showfile)
    : filename_(std::move(filename)), showfile_(std::move(showfile))
{
    write_document_header(filename_, showfile_);
}

void MA2Macro::macro_start(const WriterValue& macro_number, const std::string& macro_name)
{
    macronumber_ = value_text(macro_number);
    append_to_document(filename_, "\t<Macro index=\"" + macronumber_ + "\" name=\"" + macro_name + "\">\n");
}

void MA2Macro::macro_line(const WriterValue& linenumber, const std::string& macroline)
{
    linenumber_ = value_text(linenumber);
    macroline_ = macroline;
    // The console's own exports are indented by TABs alone; this writer's
    // "TAB space" indentation and the blank after the index are part of the
    // files it has always produced, and the console reads both. Built in one
    // piece: a large show's macro has tens of thousands of lines.
    static constexpr std::string_view open = "\t \t <Macroline index=\"";
    static constexpr std::string_view text = " \">\n\t \t \t <text>";
    static constexpr std::string_view close = "</text>\n\t \t </Macroline>\n";
    std::string element;
    element.reserve(open.size() + linenumber_.size() + text.size() + macroline_.size() + close.size());
    element.append(open).append(linenumber_).append(text).append(macroline_).append(close);
    append_to_document(filename_, element);
}

void MA2Macro::macro_end()
{
    append_to_document(filename_, "\t</Macro>\n");
}

void MA2Macro::close_file()
{
    write_document_close(filename_);
}

void MA2Macro::set_filename(const std::string& filename)
{
    filename_ = filename;
}
std::string MA2Macro::get_filename() const
{
    return filename_;
}
void MA2Macro::set_showfile(const std::string& showfile)
{
    showfile_ = showfile;
}
std::string MA2Macro::get_showfile() const
{
    return showfile_;
}
std::string MA2Macro::get_macronumber() const
{
    return macronumber_;
}
std::string MA2Macro::get_macroline() const
{
    return macroline_;
}
std::string MA2Macro::get_linenumber() const
{
    return linenumber_;
}

} // namespace console_xml

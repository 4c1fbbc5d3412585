/*
 * Builds a group export by sending XML fragments to a file named in each call to document_frame.
 * The constructor creates or empties that file and writes the header, so the later calls only
 * append. The object remembers nothing about which elements are open, so nesting depends on the
 * caller's order.
 */
#include "console_xml/ma2_group.h"

#include "console_xml/document_frame.h"

namespace console_xml {

MA2Group::MA2Group(std::string filename, std::string showfile)
    : filename_(std::move(filename)), showfile_(std::move(showfile))
{
    write_document_header(filename_, showfile_);
}

void MA2Group::group_start(const WriterValue& group_index, const std::string& group_name)
{
    append_to_document(filename_, "\t<Group index=\"" + value_text(group_index) + "\" name=\"" + group_name
                                      + "\">\n\t\t<Subfixtures>\n");
}

namespace {

// One Subfixture line naming the fixture by `id_attribute` ("fix_id" or
// "cha_id"), with the sub_index unless its text is "0".
std::string subfixture_line(const char* id_attribute, const WriterValue& id, const WriterValue& subfix)
{
    const std::string sub_index = value_text(subfix);
    // The first literal is wrapped in std::string because two character pointers cannot be joined
    // with +.
    std::string line = std::string("\t\t\t<Subfixture ") + id_attribute + "=\"" + value_text(id) + "\"";
    if (sub_index != "0")
        line += " sub_index=\"" + sub_index + "\"";
    line += " />\n";
    return line;
}

} // namespace

void MA2Group::group_obj_line(const WriterValue& fixid, const WriterValue& subfix)
{
    append_to_document(filename_, subfixture_line("fix_id", fixid, subfix));
}

void MA2Group::group_channel_obj_line(const WriterValue& chaid, const WriterValue& subfix)
{
    append_to_document(filename_, subfixture_line("cha_id", chaid, subfix));
}

void MA2Group::group_end()
{
    append_to_document(filename_, "\t\t</Subfixtures>\n\t</Group>\n");
}

void MA2Group::close_file()
{
    // Ends the root element opened in the constructor's header, so anything appended afterwards
    // would fall outside it.
    write_document_close(filename_);
}

} // namespace console_xml

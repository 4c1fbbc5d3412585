// Writes a console group export: one numbered, named selection of fixtures.
#pragma once

#include "console_xml/export.h"
#include "console_xml/value_text.h"

#include <string>

namespace console_xml {

// Call order for a complete file: constructor, group_start, group_obj_line (or
// group_channel_obj_line) once per fixture, group_end, close_file. Texts are written unescaped; a file that
// cannot be opened or written throws FileError.
class CONSOLE_XML_EXPORT MA2Group {
public:
    explicit MA2Group(std::string filename = "default_group_name.xml", std::string showfile = "Created with Zentrabo");

    void group_start(const WriterValue& group_index = 1, const std::string& group_name = "default_group_name");
    // The sub_index attribute is left out exactly when the text of `subfix` is
    // "0": the integer 0 and the text "0" leave it out, the real 0.0 ("0.0")
    // and the text "00" write it.
    void group_obj_line(const WriterValue& fixid = "1", const WriterValue& subfix = "0");
    // The same for a fixture patched with a channel id only ("Channel 31" on
    // the console), named by `cha_id` as the console's own group exports
    // name it: "\t\t\t<Subfixture cha_id="31" />". `subfix` as above.
    void group_channel_obj_line(const WriterValue& chaid = "1", const WriterValue& subfix = "0");
    void group_end();
    void close_file();

private:
    std::string filename_;
    std::string showfile_;
};

} // namespace console_xml

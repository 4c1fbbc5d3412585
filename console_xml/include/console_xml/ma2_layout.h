// Writes a console layout export: the layout's fixtures, its display settings,
// the fixtures placed on it and the console objects placed on it.
#pragma once

#include "console_xml/export.h"
#include "console_xml/value_text.h"

#include <string>

namespace console_xml {

// The placement of one fixture object; every member carries its default, so a
// caller sets only what differs.
struct LayoutFixtureObject {
    std::string fixid = "1";
    std::string center_x = "1";
    std::string center_y = "1";
    std::string instance = "0";
    std::string size_h = "1";
    std::string size_w = "1";
    std::string bckgrnd = "00000000";
    std::string icon = "None";
    std::string sh_id = "1";
    std::string sh_type = "1";
    std::string fn_type = "Spot";
    std::string select_gr = "1";
};

// The display settings of one control object, with their defaults.
struct ControlObjectDisplay {
    std::string size_h = "1";
    std::string size_w = "1";
    std::string font = "Small";
    std::string bckgrnd = "3c3c3c";
    std::string border = "5a5a5a";
    std::string icon = "None";
    std::string txt;
    std::string sh_id = "1";
    std::string sh_name = "1";
    std::string sh_type = "1";
    std::string fn_type = "Pool icon";
    std::string select_gr = "1";
};

// Call order for a complete file:
//   constructor, layout_start,
//   layout_fix_declaration_start, layout_fixture_declaration_line (or
//   layout_channel_declaration_line) per fixture,
//   layout_fixtures_declaration_close,
//   layout_data,
//   layout_fixture_obj_start, layout_fixture_obj_line (or
//   layout_channel_obj_line) per fixture object,
//   layout_fixture_obj_close,
//   [layout_objects_start, layout_objects per control object, layout_objects_close],
//   layout_close, close_file.
// Every value but lay_no is text and is written unescaped ("&" as "&amp;" is
// the caller's business, as the default gauge shows). A file that cannot be
// opened or written throws FileError.
class CONSOLE_XML_EXPORT MA2Layout {
public:
    explicit MA2Layout(std::string filename = "default_layout_name.xml",
                       std::string showfile = "Created with Zentrabo");

    void layout_start(const WriterValue& lay_no = 1, const std::string& lay_name = "default_layout_name");
    void layout_fix_declaration_start();
    // An `instance` of exactly "0" writes no sub_index; any other text, "00"
    // and the empty text included, is written as the sub_index.
    void layout_fixture_declaration_line(const std::string& fixid = "1", const std::string& instance = "0");
    // The same for a fixture patched with a channel id only ("Channel 31" on
    // the console), named by cha_id as the console's exports name it.
    void layout_channel_declaration_line(const std::string& chaid = "1", const std::string& instance = "0");
    void layout_fixtures_declaration_close();
    void layout_data(const std::string& lay_nr = "1", const std::string& visible = "true",
                     const std::string& bckgrnd = "000000", const std::string& grid_h = "1",
                     const std::string& grid_w = "1", const std::string& snap_h = "0.5",
                     const std::string& snap_w = "0.5", const std::string& gauge = "Filled &amp; Symbol",
                     const std::string& vmode = "DMX Layer");
    void layout_fixture_obj_start();
    void layout_fixture_obj_line(const std::string& fixid = "1", const std::string& center_x = "1",
                                 const std::string& center_y = "1", const std::string& instance = "0",
                                 const std::string& size_h = "1", const std::string& size_w = "1",
                                 const std::string& bckgrnd = "00000000", const std::string& icon = "None",
                                 const std::string& sh_id = "1", const std::string& sh_type = "1",
                                 const std::string& fn_type = "Spot", const std::string& select_gr = "1");
    void layout_fixture_obj_line(const LayoutFixtureObject& object);
    // The same for a fixture patched with a channel id only: `object.fixid`
    // holds its channel id, written as cha_id.
    void layout_channel_obj_line(const LayoutFixtureObject& object);
    void layout_fixture_obj_close();
    // Opens the CObjects container that holds the control objects, inside
    // LayoutData after the fixture objects, as the console's layout schema has it.
    void layout_objects_start();
    // One control object: a console object shown at a place on the layout,
    // named by its object address. obj_type picks the address (see the source
    // for the table); an unknown obj_type writes an empty address.
    void layout_objects(const std::string& obj_name, const std::string& obj_type, const std::string& obj_nr,
                        const std::string& center_x, const std::string& center_y, const std::string& size_h = "1",
                        const std::string& size_w = "1", const std::string& font = "Small",
                        const std::string& bckgrnd = "3c3c3c", const std::string& border = "5a5a5a",
                        const std::string& icon = "None", const std::string& txt = "", const std::string& sh_id = "1",
                        const std::string& sh_name = "1", const std::string& sh_type = "1",
                        const std::string& fn_type = "Pool icon", const std::string& select_gr = "1");
    void layout_objects(const std::string& obj_name, const std::string& obj_type, const std::string& obj_nr,
                        const std::string& center_x, const std::string& center_y, const ControlObjectDisplay& display);
    void layout_objects_close();
    void layout_close();
    void close_file();

private:
    std::string filename_;
    std::string showfile_;
};

} // namespace console_xml

/*
 * Writes a layout export as a sequence of XML fragments appended to one file, which the
 * constructor creates or empties first. Fixtures are declared in one section, then placed by
 * blocks inside LayoutData, where control objects may follow. The long-parameter overloads pack
 * their texts into a struct and pass it to the struct overloads, which build a whole block before
 * appending it. No call records which elements are open, so the start and close calls must be
 * paired by the caller.
 */
#include "console_xml/ma2_layout.h"

#include "console_xml/document_frame.h"

#include <vector>

namespace console_xml {
namespace {

// The result carries its own leading space, so callers put it directly after a closing quote: "2"
// gives sub_index="2" as a further attribute, and "0" gives nothing, not even a space.
std::string sub_index_attribute(const std::string& instance)
{
    return instance == "0" ? std::string() : " sub_index=\"" + instance + "\"";
}

// The console addresses an object by the pool it lives in followed by its
// number: a macro is 13.1.n, a group 22.1.n, a view 39.1.6.n and so on.
struct PoolAddress {
    const char* obj_type;
    // Numbers that come before the object's own number in the address, outermost first.
    std::vector<std::string> pool;
};

// Returns the address as separate parts, outermost first, which layout_objects writes in that
// order. "macro" with "7" gives 13, 1, 7. The number is passed through as text and never checked
// to be numeric.
std::vector<std::string> object_address(const std::string& obj_type, const std::string& obj_nr)
{
    if (obj_type == "preset") {
        // A preset is named "type.number" on the console ("2.5" is position
        // preset 5): the text before the first "." is the preset type, all
        // after it the number, written as given. Without a "." the whole text
        // is taken as the type and the number stays empty, so that nothing the
        // caller gave is lost or invented.
        const std::size_t dot = obj_nr.find('.');
        if (dot == std::string::npos)
            return {"17", "1", obj_nr, ""};
        // Only the first dot splits: "2.5" gives 17, 1, 2, 5, while "2.5.1" gives 17, 1, 2, 5.1
        // with the rest kept as one part.
        return {"17", "1", obj_nr.substr(0, dot), obj_nr.substr(dot + 1)};
    }
    // Built once, on the first call that gets here, and shared by later calls. "seq" and "timer"
    // both begin with 25 but differ in depth: number 4 is 25.1.4 for a sequence entry and 25.4 for
    // a timer entry.
    static const std::vector<PoolAddress> pools = {
        {"timecode_slot", {"3", "6"}},
        {"image", {"8"}},
        {"macro", {"13", "1"}},
        {"plugin", {"15"}},
        {"world", {"18"}},
        {"filter", {"19"}},
        {"group", {"22", "1"}},
        {"form", {"23"}},
        {"fx", {"24", "1"}},
        {"seq", {"25", "1"}},
        {"timer", {"25"}},
        {"ex_page", {"30", "1"}},
        {"ch_page", {"31"}},
        {"timecode", {"35"}},
        {"view", {"39", "1", "6"}},
    };
    for (const PoolAddress& pool : pools) {
        // Compares the characters, not the pointers, and is case-sensitive, so "Macro" does not
        // match "macro".
        if (obj_type == pool.obj_type) {
            // A copy, because the object number is appended to it and the shared table must stay
            // as it is.
            std::vector<std::string> address = pool.pool;
            address.push_back(obj_nr);
            return address;
        }
    }
    // With no parts to write, layout_objects still emits the object's block, with its CObject
    // element left empty of numbers.
    return {};
}

} // namespace

MA2Layout::MA2Layout(std::string filename, std::string showfile)
    : filename_(std::move(filename)), showfile_(std::move(showfile))
{
    write_document_header(filename_, showfile_);
}

void MA2Layout::layout_start(const WriterValue& lay_no, const std::string& lay_name)
{
    // Leaves the Group element open; layout_close ends it, after the declarations and the
    // LayoutData section have been written inside it.
    append_to_document(filename_, "\t<Group index=\"" + value_text(lay_no) + "\" name=\"" + lay_name + "\">\n");
}

void MA2Layout::layout_fix_declaration_start()
{
    append_to_document(filename_, "\t\t<Subfixtures>\n");
}

void MA2Layout::layout_fixture_declaration_line(const std::string& fixid, const std::string& instance)
{
    append_to_document(filename_,
                       "\t\t\t<Subfixture fix_id=\"" + fixid + "\"" + sub_index_attribute(instance) + "/>\n");
}

void MA2Layout::layout_channel_declaration_line(const std::string& chaid, const std::string& instance)
{
    append_to_document(filename_,
                       "\t\t\t<Subfixture cha_id=\"" + chaid + "\"" + sub_index_attribute(instance) + "/>\n");
}

void MA2Layout::layout_fixtures_declaration_close()
{
    append_to_document(filename_, "\t\t</Subfixtures>\n");
}

void MA2Layout::layout_data(const std::string& lay_nr, const std::string& visible, const std::string& bckgrnd,
                            const std::string& grid_h, const std::string& grid_w, const std::string& snap_h,
                            const std::string& snap_w, const std::string& gauge, const std::string& vmode)
{
    // Leaves LayoutData open so that the fixture and control objects nest inside it. Its index
    // comes from lay_nr, which is independent of the lay_no given to layout_start; nothing here
    // compares the two.
    append_to_document(filename_, "\t\t<LayoutData index=\"" + lay_nr + "\" marker_visible=\"" + visible
                                      + "\" background_color=\"" + bckgrnd + "\" visible_grid_h=\"" + grid_h
                                      + "\" visible_grid_w=\"" + grid_w + "\" snap_grid_h=\"" + snap_h
                                      + "\" snap_grid_w=\"" + snap_w + "\" default_gauge=\"" + gauge
                                      + "\" subfixture_view_mode=\"" + vmode + "\">\n");
}

void MA2Layout::layout_fixture_obj_start()
{
    // Spelled with a capital F, unlike the Subfixtures element of the declarations. XML names are
    // case-sensitive, so this spelling must match the one in layout_fixture_obj_close.
    append_to_document(filename_, "\t\t\t<SubFixtures>\n");
}

void MA2Layout::layout_fixture_obj_line(const std::string& fixid, const std::string& center_x,
                                        const std::string& center_y, const std::string& instance,
                                        const std::string& size_h, const std::string& size_w,
                                        const std::string& bckgrnd, const std::string& icon, const std::string& sh_id,
                                        const std::string& sh_type, const std::string& fn_type,
                                        const std::string& select_gr)
{
    // The struct is filled by position, so this list must follow the member order of
    // LayoutFixtureObject. All members are strings, so a swapped pair would still compile and put
    // values into the wrong attributes.
    layout_fixture_obj_line(LayoutFixtureObject{fixid, center_x, center_y, instance, size_h, size_w, bckgrnd, icon,
                                                sh_id, sh_type, fn_type, select_gr});
}

namespace {

// A fixture object's block, its fixture named by `id_attribute` ("fix_id"
// or "cha_id").
std::string fixture_object(const LayoutFixtureObject& o, const char* id_attribute)
{
    // The fixture's id and sub_index go on the nested Subfixture element, while position, size and
    // display settings are attributes of the enclosing LayoutSubFix.
    return "\t\t\t\t<LayoutSubFix center_x=\"" + o.center_x + "\" center_y=\"" + o.center_y + "\" size_h=\"" + o.size_h
           + "\" size_w=\"" + o.size_w + "\" background_color=\"" + o.bckgrnd + "\" icon=\"" + o.icon + "\" show_id=\""
           + o.sh_id + "\" show_type=\"" + o.sh_type + "\" function_type=\"" + o.fn_type + "\" select_group=\""
           + o.select_gr + "\">\n" + "\t\t\t\t\t<image />\n" + "\t\t\t\t\t<Subfixture " + id_attribute + "=\"" + o.fixid
           + "\"" + sub_index_attribute(o.instance) + " />\n" + "\t\t\t\t</LayoutSubFix>\n\n";
}

} // namespace

void MA2Layout::layout_fixture_obj_line(const LayoutFixtureObject& o)
{
    append_to_document(filename_, fixture_object(o, "fix_id"));
}

void MA2Layout::layout_channel_obj_line(const LayoutFixtureObject& o)
{
    append_to_document(filename_, fixture_object(o, "cha_id"));
}

void MA2Layout::layout_fixture_obj_close()
{
    append_to_document(filename_, "\t\t\t</SubFixtures>\n");
}

void MA2Layout::layout_objects_start()
{
    append_to_document(filename_, "\t\t\t<CObjects>\n");
}

void MA2Layout::layout_objects(const std::string& obj_name, const std::string& obj_type, const std::string& obj_nr,
                               const std::string& center_x, const std::string& center_y, const std::string& size_h,
                               const std::string& size_w, const std::string& font, const std::string& bckgrnd,
                               const std::string& border, const std::string& icon, const std::string& txt,
                               const std::string& sh_id, const std::string& sh_name, const std::string& sh_type,
                               const std::string& fn_type, const std::string& select_gr)
{
    // Passing a ControlObjectDisplay as the sixth argument selects the other overload, so this
    // does not call itself. The values are again matched by position and must follow the member
    // order of the struct.
    layout_objects(obj_name, obj_type, obj_nr, center_x, center_y,
                   ControlObjectDisplay{size_h, size_w, font, bckgrnd, border, icon, txt, sh_id, sh_name, sh_type,
                                        fn_type, select_gr});
}

void MA2Layout::layout_objects(const std::string& obj_name, const std::string& obj_type, const std::string& obj_nr,
                               const std::string& center_x, const std::string& center_y, const ControlObjectDisplay& d)
{
    std::string block = "\t\t\t\t<LayoutCObject font_size=\"" + d.font + "\" center_x=\"" + center_x + "\" center_y=\""
                        + center_y + "\" size_h=\"" + d.size_h + "\" size_w=\"" + d.size_w + "\" background_color=\""
                        + d.bckgrnd + "\" border_color=\"" + d.border + "\" icon=\"" + d.icon + "\" text=\"" + d.txt
                        + "\" show_id=\"" + d.sh_id + "\" show_name=\"" + d.sh_name + "\" show_type=\"" + d.sh_type
                        + "\" function_type=\"" + d.fn_type + "\" select_group=\"" + d.select_gr + "\">\n"
                        + "\t\t\t\t\t<image />\n" + "\t\t\t\t\t<CObject name=\"" + obj_name + "\">\n";
    // One No element per address part; their order is what spells the address, so "group" with "3"
    // writes 22, 1 and 3.
    for (const std::string& number : object_address(obj_type, obj_nr))
        block += "\t\t\t\t\t\t<No>" + number + "</No>\n";
    block += "\t\t\t\t\t</CObject>\n\t\t\t\t</LayoutCObject>\n\n";
    // The block goes out in a single append, so an object costs one write operation however many
    // address parts it has.
    append_to_document(filename_, block);
}

void MA2Layout::layout_objects_close()
{
    append_to_document(filename_, "\t\t\t</CObjects>\n");
}

void MA2Layout::layout_close()
{
    // Ends two levels at once, LayoutData and the Group from layout_start, so the SubFixtures and
    // CObjects containers must already be closed.
    append_to_document(filename_, "\t\t</LayoutData>\n\t</Group>\n");
}

void MA2Layout::close_file()
{
    // Comes after layout_close, since it ends the root element that encloses the Group.
    write_document_close(filename_);
}

} // namespace console_xml

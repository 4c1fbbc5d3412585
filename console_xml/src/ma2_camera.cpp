/*
 * Writes an XML document of cameras to a named file in steps: constructing the writer starts the
 * file with the shared header, each camera_object call appends one complete element, and
 * close_file appends the ending. These steps meet only in the file that filename_ names, so the
 * calls must come in document order.
 */
#include "console_xml/ma2_camera.h"

#include "console_xml/document_frame.h"

namespace console_xml {

MA2Camera::MA2Camera(std::string filename, std::string showfile)
    : filename_(std::move(filename)), showfile_(std::move(showfile))
{
    write_document_header(filename_, showfile_);
}

void MA2Camera::camera_object(const WriterValue& camera_index, const std::string& camera_name, const WriterValue& loc_x,
                              const WriterValue& loc_y, const WriterValue& loc_z, const WriterValue& rot_x,
                              const WriterValue& rot_y, const WriterValue& rot_z)
{
    // One append carries the whole camera, rotation child included, so there is no separate end
    // call.
    append_to_document(filename_, "\t<Camera index=\"" + value_text(camera_index) + "\" name=\"" + camera_name
                                      + "\" location_x=\"" + value_text(loc_x) + "\" location_y=\"" + value_text(loc_y)
                                      + "\" location_z=\"" + value_text(loc_z) + "\">\n" + "\t\t<Rotation rotation_x=\""
                                      + value_text(rot_x) + "\" rotation_y=\"" + value_text(rot_y) + "\" rotation_z=\""
                                      + value_text(rot_z) + "\" />\n" + "\t</Camera>\n");
}

void MA2Camera::close_file()
{
    write_document_close(filename_);
}

} // namespace console_xml

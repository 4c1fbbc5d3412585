// Writes a console camera export: cameras with a location and a rotation.
#pragma once

#include "console_xml/export.h"
#include "console_xml/value_text.h"

#include <string>

namespace console_xml {

// Call order for a complete file: constructor, camera_object once per camera,
// close_file. No unit or range is imposed on coordinates; texts are written
// unescaped; a file that cannot be opened or written throws FileError.
class CONSOLE_XML_EXPORT MA2Camera {
public:
    explicit MA2Camera(std::string filename = "default_camera_name.xml",
                       std::string showfile = "Created with Zentrabo");

    void camera_object(const WriterValue& camera_index = 1, const std::string& camera_name = "default_camera_name",
                       const WriterValue& loc_x = 0, const WriterValue& loc_y = 0, const WriterValue& loc_z = 0,
                       const WriterValue& rot_x = 0, const WriterValue& rot_y = 0, const WriterValue& rot_z = 0);
    void close_file();

private:
    std::string filename_;
    std::string showfile_;
};

} // namespace console_xml

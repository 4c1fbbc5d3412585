// Writes a macro and a layout for the grandMA2 with the installed console_xml
// library, then prints both files. No Qt: the library needs only C++17.
#include <console_xml/document_frame.h>
#include <console_xml/ma2_layout.h>
#include <console_xml/ma2_macro.h>

#include <fstream>
#include <iostream>
#include <sstream>

// Writes Focus.xml and then Stage.xml into the working directory through start, content and close
// calls, and echoes both to standard output. A FileError from either stage goes to standard error
// and ends the run with 1 before anything is echoed.
int main()
{
    try {
        console_xml::MA2Macro macro("Focus.xml", "library example");
        macro.macro_start(3, "Focus check");
        macro.macro_line(0, "Fixture 101 Thru 110");
        // The integer argument matters: value_text gives a finite double a decimal point or an
        // exponent, which would change the preset number.
        macro.macro_line(1, "At Preset 2." + console_xml::value_text(4));
        macro.macro_end();
        macro.close_file();

        console_xml::MA2Layout layout("Stage.xml", "library example");
        layout.layout_start(2, "Stage");
        layout.layout_fix_declaration_start();
        layout.layout_fixture_declaration_line("101");
        layout.layout_fixtures_declaration_close();
        layout.layout_data();
        layout.layout_fixture_obj_start();
        layout.layout_fixture_obj_line("101", "-4", "2");
        layout.layout_fixture_obj_close();
        layout.layout_objects_start();
        // Name and number repeat what macro_start received above, so change them together.
        layout.layout_objects("Focus check", "macro", "3", "0", "-3");
        layout.layout_objects_close();
        layout.layout_close();
        layout.close_file();
    } catch (const console_xml::FileError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    // Runs after both close_file calls, so the files are read back from disk when finished.
    for (const char* name : {"Focus.xml", "Stage.xml"}) {
        std::ifstream file(name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::cout << "== " << name << " ==\n" << text.str() << '\n';
    }
    return 0;
}

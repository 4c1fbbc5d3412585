/*
 * Checks the XML that MA2Camera writes, twice byte for byte and once only for well-formedness.
 * Each test first sets up a WorkingFolder, then creates the writer with a bare file name or none,
 * and reads the result back from that folder, so the folder has to exist before the writer. The
 * expected text starts with the header although no test asks for it by a call of its own.
 */
#include "console_xml/ma2_camera.h"
#include "test_support.h"

#include <QtTest>

using console_xml::MA2Camera;
using test_support::crlf;
using test_support::header;
using test_support::read_bytes;
using test_support::WorkingFolder;

class TestMA2Camera : public QObject {
    Q_OBJECT

private slots:
    void complete_file_with_defaults();
    void values_follow_their_kind();
    void two_cameras_are_well_formed();
};

void TestMA2Camera::complete_file_with_defaults()
{
    WorkingFolder folder;
    MA2Camera camera;
    camera.camera_object();
    camera.close_file();
    QCOMPARE(read_bytes(folder.file("default_camera_name.xml")),
             header()
                 + crlf("\t<Camera index=\"1\" name=\"default_camera_name\" location_x=\"0\" location_y=\"0\" "
                        "location_z=\"0\">\n"
                        "\t\t<Rotation rotation_x=\"0\" rotation_y=\"0\" rotation_z=\"0\" />\n"
                        "\t</Camera>\n")
                 + "</MA>");
}

void TestMA2Camera::values_follow_their_kind()
{
    WorkingFolder folder;
    MA2Camera camera("c.xml");
    // Integer 2 is written as "2" but real 2.0 as "2.0", text "1.50" keeps its last zero, and
    // 1e-05 stays in exponent form. As close_file is not called, the expected text ends after the
    // Camera element.
    camera.camera_object("02", "Stage Left", 1.5, 2.0, 2, -3, "1.50", 1e-05);
    QCOMPARE(read_bytes(folder.file("c.xml")),
             header()
                 + crlf("\t<Camera index=\"02\" name=\"Stage Left\" location_x=\"1.5\" location_y=\"2.0\" "
                        "location_z=\"2\">\n"
                        "\t\t<Rotation rotation_x=\"-3\" rotation_y=\"1.50\" rotation_z=\"1e-05\" />\n"
                        "\t</Camera>\n"));
}

void TestMA2Camera::two_cameras_are_well_formed()
{
    WorkingFolder folder;
    MA2Camera camera("c.xml");
    camera.camera_object(1, "FOH", 0, -12.5, 8);
    camera.camera_object(2, "Top", 0, 0, 20, -90, 0, 0);
    camera.close_file();
    const QByteArray document = read_bytes(folder.file("c.xml"));
    QCOMPARE(test_support::xml_error(document), QString());
    QCOMPARE(document.count("<Rotation "), 2);
}

QTEST_APPLESS_MAIN(TestMA2Camera)
#include "tst_ma2_camera.moc"

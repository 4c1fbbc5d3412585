// The opt-in file model: a file held open across a run of writer operations
// must get exactly the bytes of the default open-append-close model, stay the
// one file it named, and report failures as the default model does.
#include "console_xml/document_frame.h"
#include "console_xml/ma2_camera.h"
#include "console_xml/ma2_group.h"
#include "console_xml/ma2_layout.h"
#include "console_xml/ma2_macro.h"
#include "test_support.h"

#include <QtTest>

#include <functional>

using namespace console_xml;
using test_support::crlf;
using test_support::header;
using test_support::read_bytes;
using test_support::WorkingFolder;
using test_support::write_file;

// Writes one whole document into the named file.
using WriteDocument = std::function<void(const std::string&)>;
// Needed for the "write" column, whose values are kept in a QVariant between the data slot and the
// test.
Q_DECLARE_METATYPE(WriteDocument)

namespace {

// Long enough to pass the held file's buffer more than once.
void long_macro(const std::string& filename)
{
    // Each of the 40,000 lines takes over 100 bytes on disk, which makes more than four million
    // bytes in all.
    MA2Macro macro(filename, "created with brantel 2.4");
    macro.macro_start(1, "AUTO SET OFFSETS - BRANTEL 2.4");
    for (int i = 0; i < 40000; ++i)
        macro.macro_line(i, "Assign Fixture " + std::to_string(i) + " /panoffset=-0.1234567891");
    macro.macro_end();
    macro.close_file();
}

void group(const std::string& filename)
{
    MA2Group group(filename);
    group.group_start(7, "Spots");
    // The remainder runs 1, 2, 0, so every third line is written without a sub_index and both
    // forms of the line are covered.
    for (int i = 1; i <= 30; ++i)
        group.group_obj_line(i, i % 3);
    group.group_end();
    group.close_file();
}

void camera(const std::string& filename)
{
    MA2Camera camera(filename);
    // The position and rotation are left to the default arguments.
    camera.camera_object(2, "FOH");
    camera.close_file();
}

void layout(const std::string& filename)
{
    // The calls follow the nesting of the elements: declarations come before layout_data, and both
    // object lists are closed before layout_close ends their parent. Macro 1 also takes the output
    // through the address lookup, as 13, 1, 1.
    MA2Layout layout(filename);
    layout.layout_start(3, "Stage");
    layout.layout_fix_declaration_start();
    layout.layout_fixture_declaration_line("101");
    layout.layout_fixtures_declaration_close();
    layout.layout_data();
    layout.layout_fixture_obj_start();
    layout.layout_fixture_obj_line("101", "2", "3");
    layout.layout_fixture_obj_close();
    layout.layout_objects_start();
    layout.layout_objects("Go", "macro", "1", "4", "5");
    layout.layout_objects_close();
    layout.layout_close();
    layout.close_file();
}

} // namespace

class TestKeptOpen : public QObject {
    Q_OBJECT

private slots:
    // Three of the tests stand alone; the other two are fed by the _data slot of the same name.
    void same_bytes_as_the_default_data();
    void same_bytes_as_the_default();
    void other_names_go_by_name();
    void the_held_file_stays_put_when_the_directory_changes();
    void destroying_unclosed_writes_the_text();
    void errors_name_the_file_data();
    void errors_name_the_file();
};

void TestKeptOpen::same_bytes_as_the_default_data()
{
    QTest::addColumn<WriteDocument>("write");
    // The explicit conversion matters: a row value must have exactly the type of its column, which
    // a bare function name does not.
    QTest::newRow("macro of 40,000 lines") << WriteDocument(long_macro);
    QTest::newRow("group") << WriteDocument(group);
    QTest::newRow("camera") << WriteDocument(camera);
    QTest::newRow("layout with control objects") << WriteDocument(layout);
}

void TestKeptOpen::same_bytes_as_the_default()
{
    QFETCH(WriteDocument, write);
    WorkingFolder folder;
    // This first run has no file held open and gives the bytes that the second run has to match.
    write("default.xml");
    const QByteArray expected = read_bytes(folder.file("default.xml"));

    // Held before the writer exists, as the offset run does: the writer's
    // constructor empties the held file and starts it afresh.
    QVERIFY(write_file(folder.file("held.xml"), "an older file"));
    {
        KeptOpen kept("held.xml");
        write("held.xml");
        // Closing comes before the comparison, since text may still be waiting in the buffer until
        // then.
        kept.close();
    }
    QCOMPARE(read_bytes(folder.file("held.xml")), expected);
}

void TestKeptOpen::other_names_go_by_name()
{
    WorkingFolder folder;
    // Stays open while another file is written, to show that only the held name is redirected.
    KeptOpen kept("held.xml");
    MA2Camera camera("other.xml");
    camera.close_file();
    // Nothing of the held file's text needs to be out yet; the other is whole.
    QCOMPARE(read_bytes(folder.file("other.xml")), header() + "</MA>");
    kept.close();
    // read_bytes gives a message for a file it cannot open, so an empty result shows that holding
    // created the file and that none of the camera's text went into it.
    QCOMPARE(read_bytes(folder.file("held.xml")), QByteArray());
}

void TestKeptOpen::the_held_file_stays_put_when_the_directory_changes()
{
    WorkingFolder first;
    MA2Macro macro("m.xml");
    // Here the writer exists first, so its header is already on disk. Holding the file must keep
    // that text and add after it.
    KeptOpen kept("m.xml");
    {
        WorkingFolder second;
        // The name would now lead to the second folder, but the held file takes the text, wherever
        // the working directory is.
        macro.macro_end();
        kept.close();
        QVERIFY(!QFile::exists(second.file("m.xml")));
        // Closed, the writer is back to opening by name, here.
        macro.close_file();
        QCOMPARE(read_bytes(second.file("m.xml")), QByteArray("</MA>"));
    }
    // Read after the inner folder has restored the directory: the header from before the hold is
    // followed by the one held append.
    QCOMPARE(read_bytes(first.file("m.xml")), header() + crlf("\t</Macro>\n"));
}

void TestKeptOpen::destroying_unclosed_writes_the_text()
{
    WorkingFolder folder;
    {
        // Declared before the camera and so destroyed after it, at the end of the block. No
        // close() is called, so the destructor has to write what is left.
        KeptOpen kept("c.xml");
        MA2Camera camera("c.xml");
        camera.close_file();
    }
    QCOMPARE(read_bytes(folder.file("c.xml")), header() + "</MA>");
}

void TestKeptOpen::errors_name_the_file_data()
{
    // The number of lines decides where a full disk is noticed: a few fit in the buffer and fail
    // at close, while 40,000 overflow it and fail during a macro_line call.
    QTest::addColumn<QString>("filename");
    QTest::addColumn<int>("macro_lines");
    QTest::addColumn<QString>("message");
    // No lines are needed, as opening already fails. The wording is that of an append, not the
    // "Cannot create" that a writer's constructor gives by default.
    QTest::newRow("missing folder") << "no such folder/m.xml" << 0
                                    << "Cannot open for appending \"no such folder/m.xml\": No such file or directory";
    QTest::newRow("full disk, found at close")
        << "/dev/full" << 10 << "Cannot write \"/dev/full\": No space left on device";
    QTest::newRow("full disk, found while writing lines")
        << "/dev/full" << 40000 << "Cannot write \"/dev/full\": No space left on device";
}

void TestKeptOpen::errors_name_the_file()
{
    QFETCH(QString, filename);
    QFETCH(int, macro_lines);
    QFETCH(QString, message);
    // Only a device is looked for; the missing folder's row must go on although its file does not
    // exist.
    if (filename.startsWith("/dev/") && !QFile::exists(filename))
        QSKIP("needs /dev/full, a device that is always full");
    // A fresh, empty folder, so "no such folder" is certain to be missing.
    WorkingFolder folder;
    const std::string name = filename.toStdString();
    try {
        // The hold, the writer and its lines are all inside the try block, since each row fails at
        // a different point.
        KeptOpen kept(name);
        MA2Macro macro(name);
        for (int i = 0; i < macro_lines; ++i)
            macro.macro_line(i, "Assign Fixture 1 /tiltoffset=2.5");
        // Called explicitly so that an error found while flushing reaches the handler below, as
        // the ten-line row needs.
        kept.close();
        QFAIL("the failure must be reported");
    } catch (const FileError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
        // The name comes back as the caller gave it, relative or not.
        QCOMPARE(QString::fromStdString(error.filename()), filename);
    }
}

// No test needs an event loop, so the program runs without an application object.
QTEST_APPLESS_MAIN(TestKeptOpen)
#include "tst_kept_open.moc"
